// printer-status: reads the printer once and prints its status for a person or a script.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console.h"
#include "platform/library_loader.h"
#include "tools/printer_status/options.h"
#include "tools/printer_status/read_cycle.h"
#include "tools/printer_status/report.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = printer_tool::ParseOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    platform::WriteStderr("printer-status: " + *error + "\nTry 'printer-status --help'.\n");
    return printer_tool::EXIT_UNKNOWN;
  }
  const printer_tool::Options& options = std::get<printer_tool::Options>(parsed);
  if (options.help) {
    platform::WriteStdout(printer_tool::HelpText("printer-status"));
    return printer_tool::EXIT_OK;
  }
  if (options.version) {
    platform::WriteStdout(printer_tool::VersionText("printer-status"));
    return printer_tool::EXIT_OK;
  }

  printer_tool::ToolPrompts prompts([](std::string_view line) { platform::WriteStderr(line); });
  const std::unique_ptr<platform::LibraryLoader> loader = platform::MakeSystemLibraryLoader();
  const printer_tool::Reading reading = printer_tool::ReadPrinter(*loader, prompts, options.settings);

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
  return printer_tool::ExitCodeOf(report);
}
