#include "tools/printer_status/options.h"

#include "link/port_api.h"
#include "version.h"

namespace printer_tool {

std::variant<Options, std::string> ParseOptions(std::span<const std::string_view> args, Conventions conventions) {
  Options options;
  bool formatGiven = false;
  for (const std::string_view arg : args) {
    if (arg == "--help" || arg == "-h" || (conventions == Conventions::Windows && arg == "/?")) {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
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

std::string HelpText(std::string_view programName, Conventions conventions) {
  const bool windows = conventions == Conventions::Windows;
  std::string text = "Usage: ";
  text += programName;
  text += R"( [--json | --prometheus] [--settings]

Reads the laser printer once through its USB port library and prints its
status: firmware, faults, identification, page totals, toner cartridge and
paper sensors. It only reads: it sends no setting, writes no file and opens no
window.

Options:
  (none)        the status page's texts, as the monitor window shows them
  --json        one JSON object with the raw status words and every decoded
                figure
  --prometheus  the same figures in the Prometheus text exposition format, for
                the text-file collector of an existing exporter
  --settings    also read the printer's settings rows (name, value, choices);
                this sends the command that starts a parameter read
)";
  text += windows ? "  -h, --help, /?\n                this text\n" : "  -h, --help    this text\n";
  text += R"(  --version     the program's name and version

Exit codes (the monitoring-plugin convention):
  0  OK: no fault
  1  WARNING: the toner cartridge is near the end of its life, or a toner chip
     record failed its check
  2  CRITICAL: the printer reports a fault
  3  UNKNOWN: no port library, the printer did not answer, or a bad option

)";
  const std::string library = printer_link::PORT_LIBRARY_BASE_NAME;
  if (windows) {
    text += "The port library " + library + R"(.dll is loaded only from this
program's own folder and then from the Windows system folder (System32), never
from the current directory or PATH. Its messages go to standard error.
)";
  } else {
    text += "The port library lib" + library + R"(.so is loaded from this
program's own folder first, then from the system's library search (e.g.
LD_LIBRARY_PATH); never from the current directory. Its messages go to
standard error.
)";
  }
  return text;
}

std::string VersionText(std::string_view programName) {
  return std::string(programName) + " " + PRINTER_VERSION_TEXT + "\n";
}

}  // namespace printer_tool
