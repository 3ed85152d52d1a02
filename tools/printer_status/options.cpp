#include "tools/printer_status/options.h"

#include "link/port_api.h"

namespace printer_tool {

std::variant<Options, std::string> ParseOptions(std::span<const std::string_view> args) {
  Options options;
  const auto statusArgs = TakeTransferOptions(args, options.transfer);
  if (const auto* error = std::get_if<std::string>(&statusArgs)) return *error;
  bool formatGiven = false;
  for (const std::string_view arg : std::get<std::vector<std::string_view>>(statusArgs)) {
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--settings") {
      options.settings = true;
    } else if (arg == "--json" || arg == "--prometheus") {
      const OutputFormat format = arg == "--json" ? OutputFormat::Json : OutputFormat::Prometheus;
      if (formatGiven && format != options.format) return std::string("--json and --prometheus exclude each other");
      options.format = format;
      formatGiven = true;
    } else {
      return "unknown option '" + std::string(arg) + "'";
    }
  }
  return options;
}

std::string HelpText(std::string_view programName) {
  std::string text = "Usage: ";
  text += programName;
  text += R"( [--json | --prometheus] [--settings]

Reads the laser printer once through its USB port library and prints its status:
firmware, faults, identification, page totals, toner cartridge and paper sensors.
Without --import it only reads: it sends no setting, and opens no window.

Options:
  (none)         the status page's texts, as the monitor window shows them
  --json         one JSON object with the raw status words and every decoded figure
  --prometheus   the same figures in the Prometheus text exposition format, for the
                 text-file collector of an existing exporter
  --settings     also read the printer's settings rows (name, value, choices); this
                 sends the printer the command that starts a parameter read
  -h, --help     this text

Exit codes (the monitoring-plugin convention):
  0  OK: no fault
  1  WARNING: the toner cartridge is near the end of its life, or a toner chip
     record failed its check
  2  CRITICAL: the printer reports a fault
  3  UNKNOWN: no port library, the printer did not answer, or a bad option

The port library )";
  text += printer_link::PORT_LIBRARY_BASE_NAME;
  text += R"( is loaded from this program's own folder
first, then from the system's library search (on Linux, e.g. LD_LIBRARY_PATH); never
from the current directory. Its messages go to standard error.
)";
  text += TransferHelpText(programName);
  return text;
}

}  // namespace printer_tool
