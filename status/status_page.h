// The status page's operations: each runs its printer requests through the port library and
// writes the page's controls through its window operations, drawing what it shows from the
// printer cache.
#pragma once

#include <cstdint>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "ui/window_ops.h"

namespace printer_status {

struct StatusPage {
  printer_link::PortLibrary& port;
  ui::WindowOps& window;  // the status page's own window
  printerdata::PrinterCache& cache;
};

// Reads the status words and redraws the status report, the toner report and the sensor
// panel from them. Does nothing but grey out the refresh button, for good, when the
// parameter values were never read.
void RefreshStatus(const StatusPage& page);

// Both return at once while no status query has been answered.
void ShowStatusReport(const StatusPage& page);
void ShowTonerReport(const StatusPage& page);

void UpdateSensorPanel(const StatusPage& page);

// Shows the diagnostic box for record z when its check value does not match. True for z = 1
// to 3 whatever the outcome, false for any other z.
bool CheckTonerChipRecord(const StatusPage& page, int z);

// Sends CTRL_PRINTER_ACTION; reports nothing but a missing library.
void SendPrinterAction(printer_link::PortLibrary& port, std::uint32_t action);

}  // namespace printer_status
