// The main window's pages. Only the status and settings pages ever get a window; the other
// three are members of the main window and nothing more.
#pragma once

#include <optional>
#include <vector>

#include "app/resource_ids.h"
#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "settings/settings_page.h"
#include "ui/win32/dialog.h"
#include "ui/win32/win32_window_ops.h"

class VarneskeLaserPrinterStatus final : public ui::win32::Page {
 public:
  VarneskeLaserPrinterStatus(printer_link::PortLibrary& port, printerdata::PrinterCache& cache)
      : Page(IDD_STATUS_PAGE), port_(port), cache_(cache) {}

  // Made with the page's window, which its boxes belong to.
  ui::WindowOps& Ops() { return *ops_; }

 private:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;

  printer_link::PortLibrary& port_;
  printerdata::PrinterCache& cache_;
  std::optional<ui::win32::Win32WindowOps> ops_;
};

// The settings page: rows built once at start-up from what the printer describes. It owns its
// rows, their label font and the cache's row lists, and releases them when it goes.
class VarneskeLaserPrinterSet final : public ui::win32::Page {
 public:
  explicit VarneskeLaserPrinterSet(printerdata::PrinterCache& cache) : Page(IDD_SETTINGS_PAGE), cache_(cache) {}
  ~VarneskeLaserPrinterSet() override;

  // Made with the page's window; holds the rows' label font.
  ui::WindowOps& Ops() { return *ops_; }
  // What Save needs of the rows start-up drew.
  void KeepRows(std::vector<settings::BuiltRow> rows) { rows_ = std::move(rows); }
  const std::vector<settings::BuiltRow>& Rows() const { return rows_; }

 private:
  bool OnInit() override;

  printerdata::PrinterCache& cache_;
  std::optional<ui::win32::Win32WindowOps> ops_;
  std::vector<settings::BuiltRow> rows_;
};

class VarneskePrinterSimultion final : public ui::win32::Page {
 public:
  VarneskePrinterSimultion() : Page(IDD_SIMULATION_PAGE) {}
};

class VarneskePrinterColAdj final : public ui::win32::Page {
 public:
  VarneskePrinterColAdj() : Page(IDD_COLOUR_ADJUST_PAGE) {}
};

class VarneskePrinterSystem final : public ui::win32::Page {
 public:
  VarneskePrinterSystem() : Page(IDD_SYSTEM_PAGE) {}
};
