// printer-status --export and --import: the printer's settings to a file and back. The
// decisions (the file, its checks, the block, the verdicts) are settings/settings_file.h's;
// this reads the printer, writes the files, sends the block and prints what happened.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"

namespace printer_tool {

// Exit codes of --export and --import, apart from the status reading's 0 to 3 so that a
// script never takes one for the other.
enum TransferExit : int {
  TRANSFER_OK = 0,              // written and confirmed, or nothing to do (dry run, no difference)
  TRANSFER_REFUSED = 10,        // another model, a value outside its bounds, ...: nothing sent
  TRANSFER_BAD_FILE = 11,       // unreadable, truncated, not a settings file, unknown version
  TRANSFER_UNREACHABLE = 12,    // the printer could not be read, or the write not handed over
  TRANSFER_NOT_CONFIRMED = 13,  // written, but the read-back does not show every value
  TRANSFER_FILE_NOT_WRITTEN = 14,  // the export or backup file could not be written
};

struct TransferOptions {
  enum class Mode { Export, Import };
  Mode mode = Mode::Export;
  std::string file;
  bool dryRun = false;
  std::optional<std::string> backup;
};

// Takes --export FILE, --import FILE, --dry-run and --backup FILE out of `args` into
// `transfer`, and returns the arguments left for the status options, or what is wrong.
std::variant<std::vector<std::string_view>, std::string> TakeTransferOptions(std::span<const std::string_view> args,
                                                                             std::optional<TransferOptions>& transfer);

std::string TransferHelpText(std::string_view programName);

TransferExit RunTransfer(const TransferOptions& options, printer_link::PortLibrary& port,
                         printerdata::PrinterCache& cache);

}  // namespace printer_tool
