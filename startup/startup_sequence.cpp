/*
 * Runs the start-up reads in order, asking the prompts before each one and stopping with Stopped
 * when they refuse. Only the probe and the description read can end start-up early; the table and
 * value reads are not checked. The settings rows are read last, only when asked for.
 */
#include "startup/startup_sequence.h"

#include "printerdata/parameter_tables.h"

namespace startup {

StartupResult RunStartup(printer_link::PortLibrary& port, printerdata::PrinterCache& cache,
                         printer_status::StatusFace& status, const printerdata::BlobFileWriter& writeFile,
                         StartupOptions options) {
  using prompts::StartupStep;
  prompts::Prompts& prompts = port.Prompts();
  StartupResult result;
  // Each refusal sets the outcome, so the returns below keep it.
  const auto reached = [&](StartupStep step) {
    if (prompts.StartupReached({step})) return true;
    result.outcome = StartupOutcome::Stopped;
    return false;
  };

  if (!reached(StartupStep::Probe)) return result;
  // Only the probe takes every non-zero open result for a port; the reads demand exactly 1.
  if (port.Probe() == 0) {
    result.outcome = StartupOutcome::NoPrinter;
    return result;
  }
  if (!reached(StartupStep::Description)) return result;
  // Only a result of exactly 1 lets the table and values be read.
  if (printerdata::ReadEdsBlob(port, cache, writeFile) != 1) {
    result.outcome = StartupOutcome::DescriptionUnread;
    return result;
  }
  if (!reached(StartupStep::ParameterTable)) return result;
  printerdata::ReadEdsTable(port, cache);
  if (!reached(StartupStep::ParameterValues)) return result;
  printerdata::ReadPntParams(port, cache);
  if (!reached(StartupStep::Status)) return result;
  printer_status::RefreshStatus({port, cache}, status, printer_status::RefreshRequest::FirstRefresh);
  if (options.settingsRows) {
    std::optional<std::vector<settings::SettingsRow>> rows = settings::BuildSettingsRows(port, cache);
    // The row builder asks the prompts itself, so none means they stopped it.
    if (!rows) {
      result.outcome = StartupOutcome::Stopped;
      return result;
    }
    result.rows = std::move(*rows);
  }
  result.outcome = StartupOutcome::Complete;
  return result;
}

}  // namespace startup
