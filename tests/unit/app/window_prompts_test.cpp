/*
 * Checks how WindowPrompts turns the program's prompts and state changes into window calls through
 * a RecordingShell. It checks which window each box opens on and in what style, how a Yes/No
 * answer becomes a bool, which button each command greys, and when the busy cursor shows. It also
 * checks when the start-up progress is drawn and how cancelling stops the next read. Each test
 * builds a fresh shell and prompts object, calls the prompts interface, and compares the shell's
 * recorded lists.
 */
#include "app/window_prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "tests/unit/app/recording_shell.h"

namespace app {
namespace {

using testing_support::RecordingWindowOps;
using Strings = std::vector<std::string>;

// Each prompt answered with the box the window has always shown for it, on the window that
// has always raised it.
TEST(WindowPromptsTest, EachPromptIsTheBoxItWasOnItsWindow) {
  // Each row names the window the box must open on, and the caption, icon, application flag and
  // buttons it must have.
  const struct {
    const char* name;
    std::function<void(prompts::Prompts&)> tell;
    bool onStatusPage;
    std::optional<std::u16string> caption;
    ui::Icon icon;
    bool application;
    ui::Buttons buttons;
  } cases[] = {
      {"missing library", [](prompts::Prompts& p) { p.LibraryMissing(u"text", "OpenUSBPort"); }, false, std::nullopt,
       ui::Icon::Warning, true, ui::Buttons::Ok},
      {"description", [](prompts::Prompts& p) { p.DescriptionDiagnostic(u"text"); }, false, std::nullopt,
       ui::Icon::Warning, true, ui::Buttons::Ok},
      {"chip record", [](prompts::Prompts& p) { p.ChipRecordDiagnostic(u"text"); }, true, std::nullopt,
       ui::Icon::Warning, true, ui::Buttons::Ok},
      {"life warning", [](prompts::Prompts& p) { p.TonerLifeWarning(u"text"); }, true, std::nullopt, ui::Icon::None,
       false, ui::Buttons::Ok},
      {"notice", [](prompts::Prompts& p) { p.SettingsChanged(u"text"); }, false, std::nullopt, ui::Icon::Warning, true,
       ui::Buttons::Ok},
      {"confirmation", [](prompts::Prompts& p) { p.ConfirmRestoreDefaults(u"text", u"caption"); }, false, u"caption",
       ui::Icon::None, false, ui::Buttons::YesNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    testing_support::RecordingShell shell(log);
    WindowPrompts windowPrompts(shell);
    c.tell(windowPrompts);
    // The other window must stay untouched, so every box goes to exactly one window.
    RecordingWindowOps& raisedOn = c.onStatusPage ? shell.statusPage : shell.mainWindow;
    const RecordingWindowOps& other = c.onStatusPage ? shell.mainWindow : shell.statusPage;
    ASSERT_EQ(raisedOn.messages.size(), 1u);
    EXPECT_TRUE(other.messages.empty());
    const testing_support::MessageRecord& box = raisedOn.messages[0];
    EXPECT_EQ(box.text, u"text");
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.application, c.application);
    EXPECT_EQ(box.buttons, c.buttons);
  }
}

TEST(WindowPromptsTest, TheConfirmationIsYesOnlyForYes) {
  std::vector<std::string> log;
  testing_support::RecordingShell shell(log);
  WindowPrompts windowPrompts(shell);
  // Answers are handed out in order, one per box, so the first call sees Yes and the second sees
  // No.
  shell.mainWindow.answers = {ui::Answer::Yes, ui::Answer::No};
  EXPECT_TRUE(windowPrompts.ConfirmRestoreDefaults(u"q", u"c"));
  EXPECT_FALSE(windowPrompts.ConfirmRestoreDefaults(u"q", u"c"));
}

TEST(WindowPromptsTest, EachCommandGreysItsOwnButton) {
  std::vector<std::string> log;
  testing_support::RecordingShell shell(log);
  WindowPrompts windowPrompts(shell);
  // Refresh greys the status page's button. Save and restore touch the main window. The printer
  // action changes no button, yet still sets the cursor.
  windowPrompts.CommandAvailable(prompts::Command::RefreshStatus, false);
  windowPrompts.CommandAvailable(prompts::Command::SaveSettings, false);
  windowPrompts.CommandAvailable(prompts::Command::RestoreDefaults, true);
  windowPrompts.CommandAvailable(prompts::Command::PrinterAction, false);
  EXPECT_EQ(shell.statusPage.calls, Strings{"Enable 1027 0"});
  EXPECT_EQ(shell.mainWindow.calls, (Strings{"Enable 1002 0", "Enable 1003 1"}));
  // Every command that blocks the window shows the wait cursor until it is available again.
  EXPECT_EQ(shell.progressEntries, (Strings{"BusyCursor 1", "BusyCursor 1", "BusyCursor 0", "BusyCursor 1"}));
}

TEST(WindowPromptsTest, ProgressShowsFromTheFirstReadAfterTheProbeAndCancelStopsTheNext) {
  std::vector<std::string> log;
  testing_support::RecordingShell shell(log);
  WindowPrompts windowPrompts(shell);
  // The probe step returns true and draws nothing. The first drawing is the description step at
  // position 20.
  EXPECT_TRUE(windowPrompts.StartupReached({prompts::StartupStep::Probe}));
  EXPECT_TRUE(shell.progressEntries.empty()) << "nothing on screen before the probe answered";
  EXPECT_TRUE(windowPrompts.StartupReached({prompts::StartupStep::Description}));
  EXPECT_TRUE(windowPrompts.StartupReached({prompts::StartupStep::OptionTexts, 11, 30}));
  EXPECT_EQ(shell.progressEntries,
            (Strings{"ShowStartupProgress 正在读取打印机描述… 20", "ShowStartupProgress 正在读取设置项 12/30… 493"}));

  // Pressed while the view was drawn: this read is not made.
  shell.cancelAfterShows = shell.progressShows + 1;
  EXPECT_FALSE(windowPrompts.StartupReached({prompts::StartupStep::OptionTexts, 12, 30}));
  // Pressed earlier: not even drawn.
  const std::size_t shown = shell.progressEntries.size();
  // Once cancelled, later steps return false without drawing again.
  EXPECT_FALSE(windowPrompts.StartupReached({prompts::StartupStep::OptionTexts, 13, 30}));
  EXPECT_EQ(shell.progressEntries.size(), shown);
}

// Records each box into the same list as the progress window's calls, to see their order.
class BoxOrderOps final : public RecordingWindowOps {
 public:
  // Holds a reference to the test's order list, which must outlive this object.
  explicit BoxOrderOps(std::vector<std::string>& order) : order_(order) {}
  void AppMessage(std::u16string_view text) override {
    order_.push_back("box");
    RecordingWindowOps::AppMessage(text);
  }
  ui::Answer OwnedMessage(std::u16string_view text, std::optional<std::u16string_view> caption, ui::Buttons buttons,
                          ui::Icon icon) override {
    order_.push_back("box");
    return RecordingWindowOps::OwnedMessage(text, caption, buttons, icon);
  }

 private:
  std::vector<std::string>& order_;
};

TEST(WindowPromptsTest, EveryBoxKeepsTheProgressWindowFromTakingInputWhileItIsUp) {
  const std::function<void(prompts::Prompts&)> boxes[] = {
      [](prompts::Prompts& p) { p.LibraryMissing(u"text", ""); },
      [](prompts::Prompts& p) { p.DescriptionDiagnostic(u"text"); },
      [](prompts::Prompts& p) { p.ChipRecordDiagnostic(u"text"); },
      [](prompts::Prompts& p) { p.TonerLifeWarning(u"text"); },
      [](prompts::Prompts& p) { p.SettingsChanged(u"text"); },
      [](prompts::Prompts& p) { p.ConfirmRestoreDefaults(u"text", u"caption"); },
  };
  for (const auto& box : boxes) {
    std::vector<std::string> log;
    testing_support::RecordingShell shell(log);
    WindowPrompts windowPrompts(shell);
    std::vector<std::string> order;
    // Sends the progress window's calls into the same list as the boxes, so their order can be
    // compared.
    shell.progress = &order;
    BoxOrderOps ops(order);
    shell.mainOps = &ops;
    shell.statusOps = &ops;
    box(windowPrompts);
    // Every box, on either window, is wrapped by disabling and then re-enabling the progress
    // window.
    EXPECT_EQ(order, (Strings{"EnableStartupProgress 0", "box", "EnableStartupProgress 1"}));
  }
}

}  // namespace
}  // namespace app
