// The command line of the status tool.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "tools/printer_status/settings_transfer.h"

namespace printer_tool {

enum class OutputFormat { Text, Json, Prometheus };

struct Options {
  OutputFormat format = OutputFormat::Text;
  bool settings = false;
  bool help = false;
  std::optional<TransferOptions> transfer;  // --export or --import
  bool version = false;

  // --record FILE [--redact]: write a recording instead of a report.
  std::optional<std::string> recordPath;
  bool redact = false;
};

// The options, or the message that says what is wrong with the command line.
std::variant<Options, std::string> ParseOptions(std::span<const std::string_view> args);

std::string HelpText(std::string_view programName);

}  // namespace printer_tool
