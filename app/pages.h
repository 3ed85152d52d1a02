// The main window's pages. Only the status and settings pages ever get a window; the other
// three are members of the main window and nothing more.
#pragma once

#include <optional>
#include <vector>

#include "app/resource_ids.h"
#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "settings/save_comparison.h"
#include "ui/win32/dialog.h"
#include "ui/win32/win32_window_ops.h"

class VarneskeLaserPrinterStatus final : public ui::win32::Page {
 public:
  VarneskeLaserPrinterStatus() : Page(IDD_STATUS_PAGE) {}

  // The printer and the cache the page draws from; given before the page's window is made.
  void Attach(printer_link::PortLibrary& port, printerdata::PrinterCache& cache);
  void RefreshStatus();

 private:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;

  printer_link::PortLibrary* port_ = nullptr;
  printerdata::PrinterCache* cache_ = nullptr;
  // Made with the page's window, which its boxes belong to.
  std::optional<ui::win32::Win32WindowOps> windowOps_;
};

// The settings page: rows built once at start-up from what the printer describes. It owns its
// rows, their label font and the cache's row lists, and releases them when it goes.
class VarneskeLaserPrinterSet final : public ui::win32::Page {
 public:
  explicit VarneskeLaserPrinterSet(printerdata::PrinterCache& cache) : Page(IDD_SETTINGS_PAGE), cache_(cache) {}
  ~VarneskeLaserPrinterSet() override;

  void BuildSettingsRows(printer_link::PortLibrary& port);
  const std::vector<settings::BuiltRow>& Rows() const { return rows_; }
  // None before the page's window exists; then it has no rows either.
  ui::WindowOps* Ops() { return ops_ ? &*ops_ : nullptr; }

 private:
  bool OnInit() override;

  printerdata::PrinterCache& cache_;
  std::optional<ui::win32::Win32WindowOps> ops_;  // holds the rows' label font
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
