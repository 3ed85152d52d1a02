#include "app/window_prompts.h"

#include "app/resource_ids.h"

namespace app {

void WindowPrompts::LibraryMissing(std::u16string_view message, std::string_view) { shell_.Ops().AppMessage(message); }

void WindowPrompts::DescriptionDiagnostic(std::u16string_view message) { shell_.Ops().AppMessage(message); }

void WindowPrompts::ChipRecordDiagnostic(std::u16string_view message) {
  shell_.PageOps(Page::Status).AppMessage(message);
}

void WindowPrompts::TonerLifeWarning(std::u16string_view message) {
  // The status page raises this one itself: its own box, no icon, the program's name.
  shell_.PageOps(Page::Status).OwnedMessage(message, std::nullopt, ui::Buttons::Ok, ui::Icon::None);
}

void WindowPrompts::SettingsChanged(std::u16string_view notice) { shell_.Ops().AppMessage(notice); }

void WindowPrompts::PrinterUnreachable(std::u16string_view message) { shell_.Ops().AppMessage(message); }

bool WindowPrompts::ConfirmRestoreDefaults(std::u16string_view question, std::u16string_view caption) {
  return shell_.Ops().OwnedMessage(question, caption, ui::Buttons::YesNo, ui::Icon::None) == ui::Answer::Yes;
}

void WindowPrompts::CommandAvailable(prompts::Command command, bool available) {
  switch (command) {
    case prompts::Command::RefreshStatus:
      shell_.PageOps(Page::Status).Enable(IDC_REFRESH_STATUS, available);
      break;
    case prompts::Command::SaveSettings:
      shell_.Ops().Enable(IDC_SAVE, available);
      break;
    case prompts::Command::RestoreDefaults:
      shell_.Ops().Enable(IDC_RESTORE_DEFAULTS, available);
      break;
  }
}

bool WindowPrompts::StartupReached(const prompts::StartupProgress&) { return true; }

}  // namespace app
