// printer-status: reads the printer once and prints its status for a person or a script.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "link/port_library.h"
#include "platform/console.h"
#include "platform/library_loader.h"
#include "printerdata/printer_cache.h"
#include "tools/printer_status/options.h"
#include "tools/printer_status/read_cycle.h"
#include "tools/printer_status/recording.h"
#include "tools/printer_status/report.h"
#include "tools/printer_status/settings_transfer.h"
#include "version.h"

namespace {

// The recording is stamped with the tool's version, the current UTC time truncated to the second,
// and the redact choice. A success message goes to standard output; a failure goes to standard
// error behind the tool's prefix. The outcome's code becomes the exit code.
int Record(platform::LibraryLoader& loader, prompts::Prompts& prompts, const printer_tool::Options& options) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const printer_tool::RecordingHeader header{PRINTER_VERSION_TEXT,
                                             printer_tool::UtcTimeText(std::chrono::floor<std::chrono::seconds>(now).count()),
                                             options.redact};
  const printer_tool::RecordOutcome outcome = printer_tool::RecordToFile(loader, prompts, *options.recordPath, header);
  if (outcome.code == printer_tool::EXIT_OK) {
    platform::WriteStdout(outcome.message + "\n");
  } else {
    platform::WriteStderr("printer-status: " + outcome.message + "\n");
  }
  return outcome.code;
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0] is skipped. The views point into argv, which stays valid for the whole of main.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = printer_tool::ParseOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    platform::WriteStderr("printer-status: " + *error + "\nTry 'printer-status --help'.\n");
    // A bad option exits with the UNKNOWN code the help's exit-code table lists.
    return printer_tool::EXIT_UNKNOWN;
  }
  const printer_tool::Options& options = std::get<printer_tool::Options>(parsed);
  // Help is tested before version, so with both only the help is printed. Neither of them loads
  // the library or touches the printer.
  if (options.help) {
    platform::WriteStdout(printer_tool::HelpText("printer-status"));
    return printer_tool::EXIT_OK;
  }
  if (options.version) {
    platform::WriteStdout(printer_tool::VersionText("printer-status"));
    return printer_tool::EXIT_OK;
  }

  // Messages the start-up would show in a box go to standard error, which leaves standard output
  // to the report alone.
  printer_tool::ToolPrompts prompts([](std::string_view line) { platform::WriteStderr(line); });
  const std::unique_ptr<platform::LibraryLoader> loader = platform::MakeSystemLibraryLoader();
  // Recording builds its own port over a recording loader, so it returns before the plain port
  // below is made.
  if (options.recordPath) return Record(*loader, prompts, options);
  printer_link::PortLibrary port(*loader, prompts);
  printerdata::PrinterCache cache;
  // An export or import runs instead of a report and returns its own exit code.
  if (options.transfer) return printer_tool::RunTransfer(*options.transfer, port, cache);
  const printer_tool::Reading reading = printer_tool::ReadPrinter(port, cache, options.settings);

  const printer_tool::PrinterReport report{reading, options.settings};
  switch (options.format) {
    case printer_tool::OutputFormat::Text:
      platform::WriteStdout(printer_tool::TextReport(report));
      break;
    case printer_tool::OutputFormat::Json:
      platform::WriteStdout(printer_tool::JsonReport(report));
      break;
    case printer_tool::OutputFormat::Prometheus:
      platform::WriteStdout(printer_tool::PrometheusReport(report));
      break;
  }
  // The exit code comes from the report's contents; the format only chooses which text is printed.
  return printer_tool::ExitCodeOf(report);
}
