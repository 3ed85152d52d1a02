#include "tools/printer_status/read_cycle.h"

#include "startup/startup_sequence.h"

namespace printer_tool {

Reading ReadPrinter(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, bool withSettings) {
  Reading reading;
  printer_status::CollectedStatus status;
  // A script has no use for dat.bin, so no writer.
  startup::StartupResult started = startup::RunStartup(port, cache, status, nullptr, {.settingsRows = withSettings});
  if (started.outcome == startup::StartupOutcome::NoPrinter) {
    reading.unreachable = "the printer's port did not open";
  } else if (started.outcome == startup::StartupOutcome::DescriptionUnread) {
    reading.unreachable = "the printer did not answer its description query";
  } else if (!cache.pntParams) {
    reading.unreachable = "the printer's parameter values could not be read";
  } else if (!status.drawn) {
    reading.unreachable = "the printer did not answer the status query";
  }
  reading.status = std::move(status.view);
  reading.settings = std::move(started.rows);
  return reading;
}

}  // namespace printer_tool
