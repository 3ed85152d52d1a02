// Prompts for targets that only need to know what a person was told: every message, warning,
// notice and question counted with its text, and whether each command was last left available.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "prompts/prompts.h"

namespace fuzz {

class MessageCounter : public prompts::Prompts {
 public:
  int count = 0;
  std::vector<std::u16string> texts;  // in the order they were told
  std::map<prompts::Command, bool> available;  // a command never mentioned is absent
  bool restoreAnswer = true;  // the answer to the restore question

  void LibraryMissing(std::u16string_view message, std::string_view) override { Told(message); }
  void DescriptionDiagnostic(std::u16string_view message) override { Told(message); }
  void ChipRecordDiagnostic(std::u16string_view message) override { Told(message); }
  void TonerLifeWarning(std::u16string_view message) override { Told(message); }
  void SettingsChanged(std::u16string_view notice) override { Told(notice); }
  void PrinterUnreachable(std::u16string_view message) override { Told(message); }
  bool ConfirmRestoreDefaults(std::u16string_view question, std::u16string_view) override {
    Told(question);
    return restoreAnswer;
  }
  void CommandAvailable(prompts::Command command, bool isAvailable) override { available[command] = isAvailable; }
  bool StartupReached(const prompts::StartupProgress&) override { return true; }

 private:
  void Told(std::u16string_view text) {
    ++count;
    texts.emplace_back(text);
  }
};

}  // namespace fuzz
