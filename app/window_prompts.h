// How the monitor window answers the printer logic's prompts: with today's message boxes and
// by greying the buttons of commands that are running.
#pragma once

#include "app/main_window_logic.h"
#include "prompts/prompts.h"

namespace app {

class WindowPrompts final : public prompts::Prompts {
 public:
  // The shell's windows are looked up at each prompt: the pages exist only once the main
  // window has made them, before the first prompt.
  explicit WindowPrompts(MainWindowShell& shell) : shell_(shell) {}

  void LibraryMissing(std::u16string_view message, std::string_view missingEntryPoint) override;
  void DescriptionDiagnostic(std::u16string_view message) override;
  void ChipRecordDiagnostic(std::u16string_view message) override;
  void TonerLifeWarning(std::u16string_view message) override;
  void SettingsChanged(std::u16string_view notice) override;
  void PrinterUnreachable(std::u16string_view message) override;
  bool ConfirmRestoreDefaults(std::u16string_view question, std::u16string_view caption) override;
  void CommandAvailable(prompts::Command command, bool available) override;
  bool StartupReached(const prompts::StartupProgress& progress) override;

 private:
  MainWindowShell& shell_;
};

}  // namespace app
