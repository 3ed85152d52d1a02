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

// Whose conventions the command line follows: on Windows `/?` asks for help as well, and the
// help names the Windows library search.
enum class Conventions { Posix, Windows };
#ifdef _WIN32
inline constexpr Conventions THIS_SYSTEM = Conventions::Windows;
#else
inline constexpr Conventions THIS_SYSTEM = Conventions::Posix;
#endif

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
std::variant<Options, std::string> ParseOptions(std::span<const std::string_view> args,
                                                Conventions conventions = THIS_SYSTEM);

std::string HelpText(std::string_view programName, Conventions conventions = THIS_SYSTEM);

// "printer-status 1.0.8": the name and the project's version.
std::string VersionText(std::string_view programName);

}  // namespace printer_tool
