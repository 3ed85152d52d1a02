/*
 * Runs the monitor window's start-up against the port once and turns the result into a Reading for
 * the status tool, with a reason string when a step fell short. ToolPrompts' lines reach its
 * writer through Line, converted from UTF-16 to UTF-8 with a newline added.
 */
#include "tools/printer_status/read_cycle.h"

#include "base/utf8.h"
#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "startup/startup_sequence.h"

namespace printer_tool {

void ToolPrompts::Line(std::u16string_view text) { writeLine_(base::ToUtf8(text) + "\n"); }

// No entry point at all means the library loaded but the port did not open. An empty one means the
// library itself did not load. Otherwise the string names the entry point the library lacks.
std::string NoPortReason(const std::optional<std::string>& missingEntryPoint) {
  const std::string library = std::string("the port library ") + printer_link::PORT_LIBRARY_BASE_NAME;
  if (!missingEntryPoint) return "the printer's port did not open";
  if (missingEntryPoint->empty()) return library + " could not be loaded";
  return library + " lacks the entry point " + *missingEntryPoint;
}

Reading ReadPrinter(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, bool withSettings) {
  Reading reading;
  printer_status::CollectedStatus status;
  // A script has no use for dat.bin, so no writer.
  startup::StartupResult started = startup::RunStartup(port, cache, status, nullptr, {.settingsRows = withSettings});
  // The checks follow start-up order, so the earliest failure names the reason. The status view
  // and settings rows are kept even when a reason is set.
  if (started.outcome == startup::StartupOutcome::NoPrinter) {
    reading.unreachable = NoPortReason(port.MissingEntryPoint());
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
