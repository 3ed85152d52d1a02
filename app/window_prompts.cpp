#include "app/window_prompts.h"

#include "app/resource_ids.h"

namespace app {
namespace {

// A box raised during start-up stays in front of the progress window: that window takes no
// input until the box is answered.
class ProgressBehindBox {
 public:
  explicit ProgressBehindBox(MainWindowShell& shell) : shell_(shell) { shell_.EnableStartupProgress(false); }
  ~ProgressBehindBox() { shell_.EnableStartupProgress(true); }
  ProgressBehindBox(const ProgressBehindBox&) = delete;
  ProgressBehindBox& operator=(const ProgressBehindBox&) = delete;

 private:
  MainWindowShell& shell_;
};

}  // namespace

void WindowPrompts::LibraryMissing(std::u16string_view message, std::string_view) {
  const ProgressBehindBox behind(shell_);
  shell_.Ops().AppMessage(message);
}

void WindowPrompts::DescriptionDiagnostic(std::u16string_view message) {
  const ProgressBehindBox behind(shell_);
  shell_.Ops().AppMessage(message);
}

void WindowPrompts::ChipRecordDiagnostic(std::u16string_view message) {
  const ProgressBehindBox behind(shell_);
  shell_.PageOps(Page::Status).AppMessage(message);
}

void WindowPrompts::TonerLifeWarning(std::u16string_view message) {
  const ProgressBehindBox behind(shell_);
  // The status page raises this one itself: its own box, no icon, the program's name.
  shell_.PageOps(Page::Status).OwnedMessage(message, std::nullopt, ui::Buttons::Ok, ui::Icon::None);
}

void WindowPrompts::SettingsChanged(std::u16string_view notice) {
  const ProgressBehindBox behind(shell_);
  shell_.Ops().AppMessage(notice);
}

void WindowPrompts::PrinterUnreachable(std::u16string_view message) { shell_.Ops().AppMessage(message); }

bool WindowPrompts::ConfirmRestoreDefaults(std::u16string_view question, std::u16string_view caption) {
  const ProgressBehindBox behind(shell_);
  return shell_.Ops().OwnedMessage(question, caption, ui::Buttons::YesNo, ui::Icon::None) == ui::Answer::Yes;
}

void WindowPrompts::CommandAvailable(prompts::Command command, bool available) {
  // The window handles no message while a command runs; the cursor says so.
  shell_.BusyCursor(!available);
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
    case prompts::Command::PrinterAction:
      // One port cycle: the cursor is all the feedback it needs.
      break;
  }
}

bool WindowPrompts::StartupReached(const prompts::StartupProgress& progress) {
  if (!ShowsStartupProgress(progress.step)) return true;
  // A cancel pressed during the read under way, or while this view is drawn, stops start-up
  // before the next read.
  if (shell_.StartupCancelRequested()) return false;
  shell_.ShowStartupProgress(StartupProgressFor(progress));
  return !shell_.StartupCancelRequested();
}

}  // namespace app
