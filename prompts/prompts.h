// What the printer logic tells or asks a person, each by name. The monitor window answers with
// its message boxes, the command-line tool with lines on standard error; neither has to
// recognise a message by its text. Each call comes at the moment the logic reaches it: one
// made while the port library is loaded is answered while it is still loaded.
#pragma once

#include <string_view>

namespace prompts {

// The reads of start-up, in their order.
enum class StartupStep {
  Probe,
  Description,
  ParameterTable,
  ParameterValues,
  Status,
  RowLists,
  ItemNames,
  OptionTexts,
};

struct StartupProgress {
  StartupStep step = StartupStep::Probe;
  // Within a step that reads one thing per row: rows done so far and the rows there are;
  // both 0 where the step is a single read.
  int done = 0;
  int total = 0;
  friend bool operator==(const StartupProgress&, const StartupProgress&) = default;
};

// The commands a person starts, which are unavailable while they run. PrinterAction is the
// status page's cancel-print and restart-printer pair.
enum class Command { RefreshStatus, SaveSettings, RestoreDefaults, PrinterAction };

class Prompts {
 public:
  virtual ~Prompts() = default;

  // The port library could not be loaded, or lacks `missingEntryPoint` (empty when the file
  // itself was not found). The operation goes no further.
  virtual void LibraryMissing(std::u16string_view message, std::string_view missingEntryPoint) = 0;
  // The description blob, its check value or a parameter table was refused or failed.
  virtual void DescriptionDiagnostic(std::u16string_view message) = 0;
  // A toner chip record failed its check.
  virtual void ChipRecordDiagnostic(std::u16string_view message) = 0;
  // The cartridge reached its rated life; acknowledged before the toner report changes.
  virtual void TonerLifeWarning(std::u16string_view message) = 0;
  // Save or Restore reached the printer; the program ends after this.
  virtual void SettingsChanged(std::u16string_view notice) = 0;
  // A command the person started could not reach the printer (no library or the port did not
  // open), so it changed nothing; the program stays open.
  virtual void PrinterUnreachable(std::u16string_view message) = 0;
  // True to restore the printer's factory defaults.
  virtual bool ConfirmRestoreDefaults(std::u16string_view question, std::u16string_view caption) = 0;

  // A command can or cannot be started now.
  virtual void CommandAvailable(Command command, bool available) = 0;
  // Start-up is about to make this read. False stops start-up before it: nothing more is sent.
  virtual bool StartupReached(const StartupProgress& progress) = 0;
};

// Tells nobody and asks nobody, for a program with no person at hand (the watcher's polls, a
// soak): nothing is shown, a restore is declined, and start-up runs only when asked for.
class QuietPrompts final : public Prompts {
 public:
  explicit QuietPrompts(bool runStartup = false) : runStartup_(runStartup) {}

  void LibraryMissing(std::u16string_view, std::string_view) override {}
  void DescriptionDiagnostic(std::u16string_view) override {}
  void ChipRecordDiagnostic(std::u16string_view) override {}
  void TonerLifeWarning(std::u16string_view) override {}
  void SettingsChanged(std::u16string_view) override {}
  void PrinterUnreachable(std::u16string_view) override {}
  bool ConfirmRestoreDefaults(std::u16string_view, std::u16string_view) override { return false; }
  void CommandAvailable(Command, bool) override {}
  bool StartupReached(const StartupProgress&) override { return runStartup_; }

 private:
  bool runStartup_;
};

}  // namespace prompts
