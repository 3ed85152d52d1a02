// What the tool prints, in its three forms, and the exit code that sums it up.
#pragma once

#include <string>

#include "tools/printer_status/read_cycle.h"

namespace printer_tool {

// The monitoring-plugin convention.
enum ExitCode : int { EXIT_OK = 0, EXIT_WARNING = 1, EXIT_CRITICAL = 2, EXIT_UNKNOWN = 3 };

struct PrinterReport {
  const Reading& reading;
  bool withSettings = false;
};

ExitCode ExitCodeOf(const PrinterReport& report);

std::string TextReport(const PrinterReport& report);
std::string JsonReport(const PrinterReport& report);
std::string PrometheusReport(const PrinterReport& report);

}  // namespace printer_tool
