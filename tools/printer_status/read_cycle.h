// One read of the printer: the start-up sequence the monitor window runs, with the status it
// shows kept as values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "prompts/prompts.h"
#include "settings/settings_page.h"
#include "status/status_page.h"

namespace printer_tool {

// What the window would say in a box becomes a line for `writeLine` (standard error). The life
// warning is in the report itself, and the tool neither saves nor restores anything.
class ToolPrompts final : public prompts::Prompts {
 public:
  explicit ToolPrompts(std::function<void(std::string_view)> writeLine) : writeLine_(std::move(writeLine)) {}

  void LibraryMissing(std::u16string_view message, std::string_view) override { Line(message); }
  void DescriptionDiagnostic(std::u16string_view message) override { Line(message); }
  void ChipRecordDiagnostic(std::u16string_view message) override { Line(message); }
  void TonerLifeWarning(std::u16string_view) override {}
  void SettingsChanged(std::u16string_view notice) override { Line(notice); }
  void PrinterUnreachable(std::u16string_view message) override { Line(message); }
  bool ConfirmRestoreDefaults(std::u16string_view, std::u16string_view) override { return false; }
  void CommandAvailable(prompts::Command, bool) override {}
  bool StartupReached(const prompts::StartupProgress&) override { return true; }

 private:
  void Line(std::u16string_view text);
  std::function<void(std::string_view)> writeLine_;
};

struct Reading {
  // Empty when the printer answered the start-up reads and the status query; otherwise why not.
  std::string unreachable;
  printer_status::StatusView status;
  std::vector<settings::SettingsRow> settings;
};

// Why the port could not be used: the library file, an entry point it lacks, or the port itself.
std::string NoPortReason(const std::optional<std::string>& missingEntryPoint);

// Probe, description blob (no dat.bin), parameter tables, the status refresh, and with
// `withSettings` the settings rows.
Reading ReadPrinter(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, bool withSettings);

}  // namespace printer_tool
