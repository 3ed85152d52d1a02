#include "link/frames.h"
#include "status/status_page.h"

namespace printer_status {

void SendPrinterAction(printer_link::PortLibrary& port, std::uint32_t action) {
  // Neither command is confirmed or reported; the user sees the printer's reaction itself.
  port.Control(printer_link::CTRL_PRINTER_ACTION(action));
}

}  // namespace printer_status
