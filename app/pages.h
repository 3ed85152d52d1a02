// The main window's pages. Only the status and settings pages ever get a window; the other
// three are members of the main window and nothing more.
#pragma once

#include <optional>

#include "app/resource_ids.h"
#include "link/port_library.h"
#include "printerdata/printer_cache.h"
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

class VarneskeLaserPrinterSet final : public ui::win32::Page {
 public:
  VarneskeLaserPrinterSet() : Page(IDD_SETTINGS_PAGE) {}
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
