/*
 * Carries out --export and --import: takes their options out of the command line, reads the
 * printer as the settings page does, writes a settings snapshot, or applies a file to the printer.
 * Import reads and parses the file before any port call, then reads the printer and plans the
 * changes. It stops before sending on a refusal, when nothing differs, or on a dry run, and an
 * optional backup export must succeed before the parameter block is sent. After sending it drops
 * the cached parameters, reads them back and confirms each change; every path speaks through
 * stdout lines (Say) and stderr lines (Complain) and returns a TransferExit.
 */
#include "tools/printer_status/settings_transfer.h"

#include <chrono>

#include "base/utc_time.h"
#include "base/utf8.h"
#include "link/frames.h"
#include "platform/console.h"
#include "platform/whole_file.h"
#include "printerdata/parameter_tables.h"
#include "settings/settings_file.h"
#include "status/status_report.h"
#include "status/status_words.h"
#include "tools/printer_status/read_cycle.h"
#include "tools/printer_status/report.h"
#include "version.h"

namespace printer_tool {
namespace {

void Say(const std::string& line) { platform::WriteStdout(line + "\n"); }
void Complain(const std::string& line) { platform::WriteStderr("printer-status: " + line + "\n"); }

// Name "Density" with parameter 12 gives "Density (parameter 12)"; an empty name gives "parameter
// 12".
std::string Label(const std::string& name, std::int32_t parameter) {
  const std::string index = "parameter " + std::to_string(parameter);
  return name.empty() ? index : name + " (" + index + ")";
}

// The printer read as the settings page reads it, with the firmware it runs.
struct PrinterRead {
  Reading reading;
  std::string firmware;
  std::int32_t firmwareBuild = 0;
};

std::optional<PrinterRead> ReadForTransfer(printer_link::PortLibrary& port, printerdata::PrinterCache& cache) {
  PrinterRead read{ReadPrinter(port, cache, true), {}, 0};
  // The caller gets no reading at all once this has complained, so every caller returns
  // TRANSFER_UNREACHABLE.
  if (!read.reading.unreachable.empty()) {
    Complain("the printer is not reachable: " + read.reading.unreachable);
    return std::nullopt;
  }
  const printer_link::QueryOutcome firmware = port.Query(printer_link::QUERY_FIRMWARE_VERSION);
  // The firmware text stays empty when the port is not open or the query's result is 0; the export
  // and the import plan then get an empty string.
  if (firmware.state == printer_link::PortState::Open && firmware.reply.result != 0) {
    read.firmware = base::ToUtf8(printer_status::FirmwareVersionText(firmware.reply.bytes));
  }
  // The word count must exceed the build word's index (for index 5, at least 6 words), otherwise
  // the build stays 0.
  if (cache.statusWords && cache.statusWordCount > static_cast<std::int32_t>(printer_status::WORD_FIRMWARE_BUILD)) {
    read.firmwareBuild = (*cache.statusWords)[printer_status::WORD_FIRMWARE_BUILD];
  }
  return read;
}

TransferExit WriteExport(const std::string& path, const printerdata::PrinterCache& cache, const PrinterRead& read) {
  // Whole seconds since the epoch, formatted below as ISO 8601 UTC for the file's origin.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  const settings::ExportOrigin origin{std::string("printer-status ") + PRINTER_VERSION_TEXT, base::Iso8601Utc(now.count()),
                                      read.firmware, read.firmwareBuild};
  const std::optional<settings::SettingsFile> file = settings::SnapshotSettings(cache, read.reading.settings, origin);
  // No snapshot means the parameters were not read, so no file is written and the exit is
  // unreachable.
  if (!file) {
    Complain("the printer's parameters could not be read");
    return TRANSFER_UNREACHABLE;
  }
  // A failed write leaves the exit at TRANSFER_FILE_NOT_WRITTEN, which Import also returns for a
  // failed backup.
  if (!platform::ReplaceWholeFile(path, settings::WriteSettingsFile(*file))) {
    Complain("cannot write " + path);
    return TRANSFER_FILE_NOT_WRITTEN;
  }
  Say("wrote " + std::to_string(file->entries.size()) + " settings to " + path);
  return TRANSFER_OK;
}

TransferExit Import(const TransferOptions& options, printer_link::PortLibrary& port, printerdata::PrinterCache& cache) {
  // The file first: a bad one is refused before the printer is touched.
  const platform::ReadResult bytes = platform::ReadWholeFile(options.file, settings::SETTINGS_FILE_MAX_BYTES);
  if (!bytes.bytes) {
    // A file over SETTINGS_FILE_MAX_BYTES gets its own message; any other read failure gets
    // "cannot read".
    Complain(bytes.failure == platform::ReadFailure::TooLarge ? options.file + ": too large to be a settings file"
                                                              : "cannot read " + options.file);
    return TRANSFER_BAD_FILE;
  }
  const auto parsed = settings::ReadSettingsFile(*bytes.bytes);
  // The parse gives either a settings file or an error string; the string means the file is
  // refused before the printer is read.
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    Complain(options.file + ": " + *error);
    Complain("nothing was sent");
    return TRANSFER_BAD_FILE;
  }
  const settings::SettingsFile& file = std::get<settings::SettingsFile>(parsed);

  const std::optional<PrinterRead> read = ReadForTransfer(port, cache);
  if (!read) return TRANSFER_UNREACHABLE;
  const auto& rows = read->reading.settings;
  // The plan weighs the file against this printer's cache, its settings rows and its firmware.
  const settings::ImportPlan plan = settings::PlanImport(file, cache, rows, read->firmware, read->firmwareBuild);
  if (plan.Refused()) {
    for (const std::string& refusal : plan.refusals) Complain("refused: " + refusal);
    Complain("nothing was sent");
    return TRANSFER_REFUSED;
  }
  for (const std::string& note : plan.notes) Say("note: " + note);
  // Checked before the dry run and the backup, so nothing is sent and no backup is written when
  // the printer already matches.
  if (plan.changes.empty()) {
    Say("no differences: the printer already holds the file's " + std::to_string(plan.parameters.size()) +
        " settings; nothing was sent");
    return TRANSFER_OK;
  }
  Say(std::to_string(plan.changes.size()) + " of " + std::to_string(plan.parameters.size()) + " settings differ:");
  for (const settings::ParameterChange& change : plan.changes) {
    Say("  " + Label(change.name, change.parameter) + ": " + change.oldText + " -> " + change.newText);
  }
  if (options.dryRun) {
    Say("dry run: nothing was sent");
    return TRANSFER_OK;
  }
  if (options.backup) {
    // Only reached when there are changes and this is not a dry run; the backup's own exit code is
    // returned when it fails.
    const TransferExit backedUp = WriteExport(*options.backup, cache, *read);
    if (backedUp != TRANSFER_OK) {
      Complain("no backup, so nothing was sent");
      return backedUp;
    }
  }

  const printer_link::PortState sent =
      port.ControlThenWrite(printer_link::CTRL_SAVE_PARAMS, printer_link::ParameterBlock(plan.block));
  if (sent != printer_link::PortState::Open) {
    Complain("the printer is not reachable: nothing was written");
    return TRANSFER_UNREACHABLE;
  }
  // Read afresh, so a read-back that fails is not mistaken for the values read before.
  cache.pntParams.reset();
  // Refills the cache from the printer; ConfirmImport checks each planned change against what came
  // back.
  printerdata::ReadPntParams(port, cache);
  const std::vector<settings::ParameterResult> results = settings::ConfirmImport(plan, cache.pntParams);
  bool confirmed = true;
  Say("written; read back:");
  for (const settings::ParameterResult& result : results) {
    Say("  " + Label(result.name, result.parameter) + ": " + settings::ConfirmationText(result.confirmation));
    // Only NotConfirmed counts against the import; every other confirmation passes.
    confirmed = confirmed && result.confirmation != settings::Confirmation::NotConfirmed;
  }
  if (!confirmed) {
    Complain("the printer does not show every value it was sent");
    return TRANSFER_NOT_CONFIRMED;
  }
  return TRANSFER_OK;
}

}  // namespace

// Takes --export, --import, --backup and --dry-run out of the arguments and returns the rest, or
// an error text. `transfer` is set only when a mode is given; each option with a value consumes
// the next argument.
std::variant<std::vector<std::string_view>, std::string> TakeTransferOptions(std::span<const std::string_view> args,
                                                                             std::optional<TransferOptions>& transfer) {
  std::vector<std::string_view> rest;
  std::optional<TransferOptions::Mode> mode;
  std::string file;
  bool dryRun = false;
  std::optional<std::string> backup;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool isMode = arg == "--export" || arg == "--import";
    if (isMode || arg == "--backup") {
      // "--export --json" is a forgotten name, not a file called --json.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return std::string(arg) + " needs a file name";
      const std::string value(args[++i]);
      if (isMode) {
        if (mode) return std::string("--export and --import are given once, and not together");
        mode = arg == "--export" ? TransferOptions::Mode::Export : TransferOptions::Mode::Import;
        file = value;
      } else {
        if (backup) return std::string("--backup is given once");
        backup = value;
      }
    } else if (arg == "--dry-run") {
      dryRun = true;
    } else {
      rest.push_back(arg);
    }
  }
  // This also fails when no mode was given at all.
  if ((dryRun || backup) && mode != TransferOptions::Mode::Import) {
    return std::string("--dry-run and --backup go with --import");
  }
  if (mode) {
    for (const std::string_view arg : rest) {
      // The status output options cannot be mixed with a transfer mode.
      if (arg == "--json" || arg == "--prometheus" || arg == "--settings") {
        return "--export and --import print no status; " + std::string(arg) + " does not go with them";
      }
    }
    // The two paths are compared as strings.
    if (backup && *backup == file) return std::string("--backup must name another file than --import");
    transfer = TransferOptions{*mode, file, dryRun, backup};
  }
  return rest;
}

std::string TransferHelpText(std::string_view programName) {
  const std::string name(programName);
  const auto code = [](int exit) {
    std::string text = "  " + std::to_string(exit);
    // Pads each exit code to six columns so the texts line up: exit 3 gives "  3   ".
    return text + std::string(6 - text.size(), ' ');
  };
  return "\nSettings to a file and back:\n  " + name + " --export FILE\n  " + name +
         " --import FILE [--dry-run] [--backup FILE]\n"
         "\n"
         "  --export FILE  write the printer's settings to FILE (UTF-8 JSON); only reads\n"
         "  --import FILE  check FILE against this printer, print what differs, write\n"
         "                 the file's values as the settings page's Save does, and read\n"
         "                 them back\n"
         "  --dry-run      with --import: stop after printing the differences\n"
         "  --backup FILE  with --import: export the current settings to FILE first\n"
         "\n"
         "  A file from another model, or with a value outside this printer's bounds, is\n"
         "  refused whole: nothing is sent.\n"
         "\n"
         "Exit codes of --export and --import:\n" +
         code(TRANSFER_OK) + "done, or nothing to do (a dry run, or no difference)\n" +
         code(TRANSFER_REFUSED) + "refused: another model, or a value outside its bounds; nothing\n"
         "      was sent\n" +
         code(TRANSFER_BAD_FILE) + "bad file: unreadable, truncated, not a settings file or an unknown\n"
         "      format version; nothing was sent\n" +
         code(TRANSFER_UNREACHABLE) + "the printer is not reachable\n" +
         code(TRANSFER_NOT_CONFIRMED) + "written, but the values read back do not show every change\n" +
         code(TRANSFER_FILE_NOT_WRITTEN) + "the export or backup file could not be written; nothing\n"
         "      was sent\n" +
         code(EXIT_UNKNOWN) + "a bad option, as for the status\n";
}

TransferExit RunTransfer(const TransferOptions& options, printer_link::PortLibrary& port,
                         printerdata::PrinterCache& cache) {
  // Export only reads the printer and writes the file; nothing is sent to the printer.
  if (options.mode == TransferOptions::Mode::Import) return Import(options, port, cache);
  const std::optional<PrinterRead> read = ReadForTransfer(port, cache);
  if (!read) return TRANSFER_UNREACHABLE;
  return WriteExport(options.file, cache, *read);
}

}  // namespace printer_tool
