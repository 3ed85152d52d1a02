/*
 * Turns the status tool's arguments into Options or a one-line error, and writes its help and
 * version texts. ParseOptions first lets the transfer parser take its options, then walks the rest
 * in order. The recording options are tried first, then help, version, settings and the output
 * format, and any other argument ends the parse with an error. Rules that span several arguments,
 * such as a --record still waiting for its file or --redact without --record, are checked only
 * after the walk.
 */
#include "tools/printer_status/options.h"

#include "link/port_api.h"
#include "version.h"

namespace printer_tool {

namespace {

// --record FILE (or --record=FILE) and --redact. True when `arg` was one of them or the file
// name --record waits for.
bool TakeRecordingOption(std::string_view arg, Options& options, bool& awaitingFile) {
  // awaitingFile carries state between calls: after a bare --record, the next argument is taken as
  // the file name whatever it looks like. So --record --json records into a file named --json.
  constexpr std::string_view RECORD = "--record";
  if (awaitingFile) {
    options.recordPath = std::string(arg);
    awaitingFile = false;
  } else if (arg == RECORD) {
    awaitingFile = true;
  } else if (arg.starts_with(RECORD) && arg.size() > RECORD.size() && arg[RECORD.size()] == '=') {
    options.recordPath = std::string(arg.substr(RECORD.size() + 1));
  } else if (arg == "--redact") {
    options.redact = true;
  } else {
    return false;
  }
  return true;
}

// Returns an empty string when the options agree. A --record still waiting for its name, or an
// empty name, is refused first. A report format or --settings beside --record is refused, since a
// recording prints no report.
std::string CheckRecordingOptions(const Options& options, bool formatGiven, bool awaitingFile) {
  if (awaitingFile || (options.recordPath && options.recordPath->empty())) return "--record needs a file name";
  if (options.redact && !options.recordPath) return "--redact works only with --record FILE";
  if (options.recordPath && (formatGiven || options.settings)) {
    return "--record writes a recording and no report: leave out --json, --prometheus and --settings";
  }
  return {};
}

}  // namespace

std::variant<Options, std::string> ParseOptions(std::span<const std::string_view> args, Conventions conventions) {
  Options options;
  // The transfer options are removed before the walk, so the loop never sees them, where they
  // would count as unknown.
  const auto statusArgs = TakeTransferOptions(args, options.transfer);
  if (const auto* error = std::get_if<std::string>(&statusArgs)) return *error;
  bool formatGiven = false;
  bool awaitingFile = false;
  for (const std::string_view arg : std::get<std::vector<std::string_view>>(statusArgs)) {
    if (TakeRecordingOption(arg, options, awaitingFile)) continue;
    // '/?' asks for help only under Windows conventions; under POSIX it falls through to the
    // unknown-option error.
    if (arg == "--help" || arg == "-h" || (conventions == Conventions::Windows && arg == "/?")) {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--settings") {
      options.settings = true;
    } else if (arg == "--json" || arg == "--prometheus") {
      const OutputFormat format = arg == "--json" ? OutputFormat::Json : OutputFormat::Prometheus;
      // Repeating the same format is accepted; only mixing --json with --prometheus fails.
      if (formatGiven && format != options.format) return std::string("--json and --prometheus exclude each other");
      options.format = format;
      formatGiven = true;
    } else {
      return "unknown option '" + std::string(arg) + "'";
    }
  }
  // These checks run after the loop so that argument order does not matter; --redact may come
  // before --record.
  if (std::string problem = CheckRecordingOptions(options, formatGiven, awaitingFile); !problem.empty()) return problem;
  return options;
}

// The text is built from fixed blocks: usage, options, exit codes, the transfer help, and a
// closing paragraph on where the library is loaded from. Only the help line and that paragraph
// depend on the conventions.
std::string HelpText(std::string_view programName, Conventions conventions) {
  const bool windows = conventions == Conventions::Windows;
  std::string text = "Usage: ";
  text += programName;
  text += R"( [--json | --prometheus] [--settings]
       )";
  text += programName;
  text += R"( --record FILE [--redact]

Reads the laser printer once through its USB port library and prints its
status: firmware, faults, identification, page totals, toner cartridge and
paper sensors. Without --import it sends no setting; it opens no window, and
writes no file but the recording --record or the settings file --export asks
for.

Options:
  (none)        the status page's texts, as the monitor window shows them
  --json        one JSON object with the raw status words and every decoded
                figure
  --prometheus  the same figures in the Prometheus text exposition format, for
                the text-file collector of an existing exporter
  --settings    also read the printer's settings rows (name, value, choices);
                this sends the command that starts a parameter read
  --record FILE read the printer as the monitor window does at start-up,
                refresh its status once more, and write every answer into FILE
                as a scenario of the simulated printer, for whoever helps to
                replay; prints no report. The file holds the printer's
                identification unless --redact is given
  --redact      with --record: replace the identification words and the data
                of toner chip record 1 (which may hold the chip's serial) with
                fixed stand-ins
)";
  // The Windows help line also lists /?, because only those conventions accept it.
  text += windows ? "  -h, --help, /?\n                this text\n" : "  -h, --help    this text\n";
  text += R"(  --version     the program's name and version

Exit codes (the monitoring-plugin convention):
  0  OK: no fault
  1  WARNING: the toner cartridge is near the end of its life, or a toner chip
     record failed its check
  2  CRITICAL: the printer reports a fault
  3  UNKNOWN: no port library, the printer did not answer, or a bad option
With --record: 0 when the file was written; 3 when the printer did not answer
or the file could not be written (no file is left then).
)";
  text += TransferHelpText(programName);
  text += "\n";
  // The base name is copied into a std::string so that + can join it with the literals.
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

// Gives the name, one space, PRINTER_VERSION_TEXT and a newline.
std::string VersionText(std::string_view programName) {
  return std::string(programName) + " " + PRINTER_VERSION_TEXT + "\n";
}

}  // namespace printer_tool
