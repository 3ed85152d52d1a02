#include "app/pages.h"
#include "status/status_page.h"

void VarneskeLaserPrinterStatus::Attach(printer_link::PortLibrary& port, printerdata::PrinterCache& cache) {
  port_ = &port;
  cache_ = &cache;
}

bool VarneskeLaserPrinterStatus::OnInit() {
  windowOps_.emplace(hwnd_);
  return true;
}

void VarneskeLaserPrinterStatus::RefreshStatus() {
  if (port_ == nullptr || cache_ == nullptr || !windowOps_) return;
  printer_status::RefreshStatus({*port_, *windowOps_, *cache_});
}

bool VarneskeLaserPrinterStatus::OnCommand(int id, int code, HWND control) {
  if (code != BN_CLICKED || port_ == nullptr) return Page::OnCommand(id, code, control);
  switch (id) {
    case IDC_REFRESH_STATUS:
      RefreshStatus();
      return true;
    case IDC_CANCEL_PRINT:
      printer_status::SendPrinterAction(*port_, printer_link::ACTION_CANCEL_PRINT);
      return true;
    case IDC_RESTART_PRINTER:
      printer_status::SendPrinterAction(*port_, printer_link::ACTION_RESTART_PRINTER);
      return true;
    default:
      return Page::OnCommand(id, code, control);
  }
}
