// One read of the printer: the start-up sequence the monitor window runs, with the status it
// shows kept as values.
#pragma once

#include <string>
#include <vector>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "settings/settings_page.h"
#include "status/status_page.h"

namespace printer_tool {

struct Reading {
  // Empty when the printer answered the start-up reads and the status query; otherwise why not.
  std::string unreachable;
  printer_status::StatusView status;
  std::vector<settings::SettingsRow> settings;
};

// Probe, description blob (no dat.bin), parameter tables, the status refresh, and with
// `withSettings` the settings rows.
Reading ReadPrinter(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, bool withSettings);

}  // namespace printer_tool
