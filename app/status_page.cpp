/*
 * Handles the status page's window messages: init wraps the page's window in ops_, and a button
 * click either refreshes the status through the status logic or sends one printer action over the
 * port.
 */
#include "app/pages.h"
#include "app/status_drawing.h"
#include "status/status_page.h"

bool VarneskeLaserPrinterStatus::OnInit() {
  ops_.emplace(hwnd_);
  return true;
}

bool VarneskeLaserPrinterStatus::OnCommand(int id, int code, HWND control) {
  if (code != BN_CLICKED) return Page::OnCommand(id, code, control);
  switch (id) {
    case IDC_REFRESH_STATUS: {
      // Dereferences the ops_ made in OnInit; the drawing object lives only for this one refresh.
      app::StatusPageDrawing drawing(*ops_);
      printer_status::RefreshStatus({port_, cache_}, drawing, printer_status::RefreshRequest::Button);
      return true;
    }
    case IDC_CANCEL_PRINT:
      printer_status::SendPrinterAction(port_, printer_link::ACTION_CANCEL_PRINT);
      return true;
    case IDC_RESTART_PRINTER:
      printer_status::SendPrinterAction(port_, printer_link::ACTION_RESTART_PRINTER);
      return true;
    default:
      return Page::OnCommand(id, code, control);
  }
}
