// The settings page with the built-in simulated printer: its rows, Save and Restore defaults,
// and the printer's saved values seen at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"

namespace {

const wchar_t kProgramName[] = L"VarneskLaserPrinterStatusMonitor";
const wchar_t kNotice[] = L"成功修改打印机设置,程序自动关闭!";
const wchar_t kMissingLibrary[] = L"找不到VarneskDotPrinterUSBPort21.dll文件!";
const wchar_t kNotSaved[] = L"未能连接打印机,设置未保存!";
const wchar_t kNotRestored[] = L"未能连接打印机,未恢复默认值!";
const char kBuiltIn[] = "# the built-in printer\n";
// The block Save sends with 打印浓度 (parameter 0) set to 6.
const char kSavedBlock[] =
    "PrinterWriteUsb 06 00 00 00 01 00 00 00 FF FF FF FF 0F 00 00 00 FF FF FF FF 00 00 00 00 "
    "FF FF FF FF 16 00 00 00 FF FF FF FF 00 00 00 00 01 00 00 00 FF FF FF FF -> 1";
const wchar_t kRestoreCaption[] = L"恢复出厂默认值提示!";
const wchar_t kRestoreQuestion[] = L"请确认是否恢复出厂默认值!";
const char kSaveCommand[] = "UsbPrinterSetCmd 18 01 00 08 09 0A 0B 0C -> 1";
const char kRestoreCommand[] = "UsbPrinterSetCmd 18 01 01 08 09 0A 0B 0C -> 1";
// The built-in printer's values with 打印浓度 (parameter 0) set to 6.
const char kSavedState[] = "6 1 -1 15 -1 0 -1 22 -1 0 1 -1\n";

HWND DropDown(HWND page, int row) { return GetDlgItem(page, ROW_DROPDOWN_ID_BASE + row); }

class SettingsPageTest : public testing::Test {
 protected:
  // With a scenario the printer can be unplugged while the program runs.
  void Open(const std::string& state = "", const std::string& scenario = "") {
    ASSERT_CHINESE_CODE_PAGE();
    run_ = std::make_unique<e2e::ProgramRun>(
        e2e::ProgramSetup{.libraryDir = e2e::SimulatorDir(), .scenario = scenario, .state = state});
    ASSERT_TRUE(run_->Start());
    window_ = run_->WaitForMainWindow();
    ASSERT_NE(window_, nullptr) << "the main window never became visible";
    ASSERT_TRUE(run_->Seen().boxes.empty()) << "unexpected box: " << e2e::Narrow(run_->Seen().boxes.front().text);
    page_ = e2e::SettingsPage(window_);
    ASSERT_NE(page_, nullptr);
    traceAtStart_ = run_->TraceLines().size();
  }

  void TearDown() override {
    if (!run_ || run_->Seen().exited || !window_ || !IsWindow(window_)) return;
    PostMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run_->WaitForExit()) << "the program did not end after its window was closed";
  }

  // The trace since the window came up.
  std::vector<std::string> NewTrace() const {
    const std::vector<std::string> all = run_->TraceLines();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(traceAtStart_, all.size())), all.end()};
  }

  // Clicks a button of the main window and waits until its handler has returned, for a click
  // that raises no box.
  void ClickAndWait(int id) {
    DWORD_PTR ignored = 0;
    ASSERT_NE(SendMessageTimeoutW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(GetDlgItem(window_, id)), SMTO_ABORTIFHUNG, e2e::kWaitMs,
                                  &ignored),
              0);
  }

  HWND AskToRestore() {
    e2e::PressButton(window_, IDC_RESTORE_DEFAULTS);
    HWND box = run_->WaitForDialog(kRestoreCaption);
    if (!box) return nullptr;
    const e2e::MessageBoxInfo info = e2e::ReadMessageBox(box);
    EXPECT_EQ(info.text, kRestoreQuestion);
    EXPECT_EQ(info.buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_FALSE(info.hasIcon);
    EXPECT_EQ(GetWindow(box, GW_OWNER), window_);
    return box;
  }

  // Answers the confirmation and waits until it is gone, so it is not taken for a later box.
  void Answer(HWND box, int button) {
    e2e::PressButton(box, button);
    EXPECT_TRUE(e2e::Eventually([&] { return !IsWindow(box); })) << "the confirmation stayed";
  }

  void ExpectNoticeThenExit(const std::vector<std::wstring>& before) {
    const e2e::Observation& seen = run_->RunToExit();
    ASSERT_TRUE(seen.exited) << "the program did not close after its notice";
    EXPECT_LT(seen.exitCode, 0xC0000000u) << "the program crashed";
    std::vector<std::wstring> texts;
    for (const e2e::MessageBoxInfo& box : seen.boxes) texts.push_back(box.text);
    std::vector<std::wstring> expected = before;
    expected.push_back(kNotice);
    EXPECT_EQ(texts, expected);
    ASSERT_FALSE(seen.boxes.empty());
    const e2e::MessageBoxInfo& notice = seen.boxes.back();
    EXPECT_EQ(notice.caption, kProgramName);
    EXPECT_EQ(notice.buttons, std::vector<int>{IDOK});
    EXPECT_TRUE(notice.hasIcon);
  }

  // Answers the boxes the program raises until there are `count` of them; they stay in Seen().
  void AnswerBoxes(std::size_t count) {
    ASSERT_TRUE(run_->AnswerBoxesUntil([&] { return run_->Seen().boxes.size() >= count; }))
        << "expected " << count << " boxes, saw " << run_->Seen().boxes.size();
  }

  // The program stayed open after a command that could not reach the printer, its button
  // available again, the person's choice still on screen.
  void ExpectStillOpen(int button) {
    EXPECT_TRUE(e2e::Eventually([&] { return IsWindowEnabled(GetDlgItem(window_, button)) != FALSE; }));
    EXPECT_FALSE(run_->Seen().exited);
    EXPECT_TRUE(IsWindowVisible(window_));
  }

  std::unique_ptr<e2e::ProgramRun> run_;
  HWND window_ = nullptr;
  HWND page_ = nullptr;
  std::size_t traceAtStart_ = 0;
};

TEST_F(SettingsPageTest, ShowsOneLabelledDropDownPerParameter) {
  Open();
  EXPECT_EQ(e2e::StaticTexts(page_),
            (std::vector<std::wstring>{L"打印浓度:", L"省墨模式:", L"纸张类型:", L"休眠时间:", L"自动关机:", L"纸张尺寸:",
                                       L"双面打印:", L"打印速度:", L"分辨率:", L"语言:", L"蜂鸣器:", L"节能模式:"}));
  EXPECT_EQ(DropDown(page_, 12), nullptr);

  const struct {
    int row;
    std::vector<std::wstring> items;
    int selection;
  } rows[] = {
      {0, {L"1", L"2", L"3", L"4", L"5", L"6", L"7"}, 3},  // at -1: its default, 4
      {1, {L"关闭", L"开启"}, 1},
      {2, {L"普通纸", L"厚纸", L"薄纸", L"信封", L"标签纸"}, 0},
      {8, {L"300dpi", L"600dpi", L"1200dpi"}, 1},
  };
  for (const auto& row : rows) {
    HWND combo = DropDown(page_, row.row);
    ASSERT_NE(combo, nullptr) << "row " << row.row;
    EXPECT_EQ(e2e::ComboItems(combo), row.items) << "row " << row.row;
    EXPECT_EQ(e2e::ComboSelection(combo), row.selection) << "row " << row.row;
  }
  const std::vector<std::wstring> minutes = e2e::ComboItems(DropDown(page_, 3));
  ASSERT_EQ(minutes.size(), 60u);
  EXPECT_EQ(minutes.front(), L"1");
  EXPECT_EQ(minutes.back(), L"60");
  EXPECT_EQ(e2e::ComboSelection(DropDown(page_, 3)), 14);
}

TEST_F(SettingsPageTest, SaveWithoutChangeSendsNothingAndStaysOpen) {
  Open();
  ClickAndWait(IDC_SAVE);
  EXPECT_TRUE(NewTrace().empty());
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, IDC_SAVE)));
  EXPECT_EQ(e2e::FindDialogByCaption(run_->ProcessId(), kProgramName), nullptr);
}

TEST_F(SettingsPageTest, SaveSendsTheWholeBlockClosesAndTheNextStartShowsIt) {
  Open();
  ASSERT_TRUE(e2e::SelectComboItem(DropDown(page_, 0), 5));
  e2e::PressButton(window_, IDC_SAVE);
  ExpectNoticeThenExit({});
  EXPECT_EQ(NewTrace(), (std::vector<std::string>{
                            "OpenUSBPort -> 1", kSaveCommand,
                            "PrinterWriteUsb 06 00 00 00 01 00 00 00 FF FF FF FF 0F 00 00 00 FF FF FF FF 00 00 00 00 "
                            "FF FF FF FF 16 00 00 00 FF FF FF FF 00 00 00 00 01 00 00 00 FF FF FF FF -> 1"}));
  const std::string saved = run_->StateText();
  EXPECT_EQ(saved, kSavedState);

  Open(saved);
  EXPECT_EQ(e2e::ComboSelection(DropDown(page_, 0)), 5);
}

TEST_F(SettingsPageTest, RestoreAnsweredNoChangesNothing) {
  Open();
  HWND box = AskToRestore();
  ASSERT_NE(box, nullptr) << "no confirmation";
  Answer(box, IDNO);
  EXPECT_TRUE(e2e::Eventually([&] { return IsWindowEnabled(GetDlgItem(window_, IDC_RESTORE_DEFAULTS)) != FALSE; }));
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_TRUE(NewTrace().empty());
}

TEST_F(SettingsPageTest, RestoreAnsweredYesResetsThePrinterAndCloses) {
  Open(kSavedState);
  EXPECT_EQ(e2e::ComboSelection(DropDown(page_, 0)), 5) << "the saved value was not shown";
  HWND box = AskToRestore();
  ASSERT_NE(box, nullptr) << "no confirmation";
  Answer(box, IDYES);
  ExpectNoticeThenExit({});
  EXPECT_EQ(NewTrace(), (std::vector<std::string>{"OpenUSBPort -> 1", kRestoreCommand}));
  EXPECT_EQ(run_->StateText(), "") << "the printer kept its saved values";
}

TEST_F(SettingsPageTest, SaveUnpluggedKeepsTheChoiceAndTheRetrySendsTheSameBlock) {
  Open("", kBuiltIn);
  ASSERT_TRUE(e2e::SelectComboItem(DropDown(page_, 0), 5));
  run_->RewriteScenario("open = 0\n");
  e2e::PressButton(window_, IDC_SAVE);
  AnswerBoxes(1);
  const e2e::MessageBoxInfo& box = run_->Seen().boxes.back();
  EXPECT_EQ(box.text, kNotSaved);
  EXPECT_EQ(box.caption, kProgramName);
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(box.hasIcon);
  ExpectStillOpen(IDC_SAVE);
  EXPECT_EQ(e2e::ComboSelection(DropDown(page_, 0)), 5);
  EXPECT_EQ(NewTrace(), std::vector<std::string>{"OpenUSBPort -> 0"});
  EXPECT_EQ(run_->StateText(), "");

  // Plugged in again: the block the first Save would have sent, then the notice and the end.
  run_->RewriteScenario(kBuiltIn);
  traceAtStart_ = run_->TraceLines().size();
  e2e::PressButton(window_, IDC_SAVE);
  ExpectNoticeThenExit({kNotSaved});
  EXPECT_EQ(NewTrace(), (std::vector<std::string>{"OpenUSBPort -> 1", kSaveCommand, kSavedBlock}));
  EXPECT_EQ(run_->StateText(), kSavedState);
}

TEST_F(SettingsPageTest, RestoreUnpluggedSaysSoAndStaysOpen) {
  Open("", kBuiltIn);
  run_->RewriteScenario("open = 0\n");
  HWND question = AskToRestore();
  ASSERT_NE(question, nullptr) << "no confirmation";
  Answer(question, IDYES);
  AnswerBoxes(1);
  EXPECT_EQ(run_->Seen().boxes.back().text, kNotRestored);
  EXPECT_EQ(run_->Seen().boxes.back().caption, kProgramName);
  ExpectStillOpen(IDC_RESTORE_DEFAULTS);
  EXPECT_EQ(NewTrace(), std::vector<std::string>{"OpenUSBPort -> 0"});
}

TEST_F(SettingsPageTest, RestoreWithTheLibraryGoneSaysSoAfterItsMessageAndStaysOpen) {
  Open();
  // The program holds the library only during an operation, so it can go while the window is up.
  ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(run_->Folder()) / L"VarneskDotPrinterUSBPort21.dll"));
  HWND box = AskToRestore();
  ASSERT_NE(box, nullptr) << "no confirmation";
  Answer(box, IDYES);
  AnswerBoxes(2);
  EXPECT_EQ(run_->Seen().boxes[0].text, kMissingLibrary);
  EXPECT_EQ(run_->Seen().boxes[1].text, kNotRestored);
  ExpectStillOpen(IDC_RESTORE_DEFAULTS);
  EXPECT_TRUE(NewTrace().empty());
}

// Enter goes through the dialog manager as a person's key would: posted to the control, it
// reaches the window's message loop. The Save posted after it runs only if Enter left the
// window open, and its block shows the change is still there.
TEST_F(SettingsPageTest, EnterAfterAChangeLeavesTheProgramOpenWithTheChange) {
  const struct {
    const char* name;
    int page;  // 0 the settings page, 1 the status page, 2 the main window
    int id;
  } places[] = {{"drop-down", 0, ROW_DROPDOWN_ID_BASE}, {"status text", 1, IDC_STATUS_TEXT}, {"tab strip", 2, IDC_PAGE_TABS}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    Open();
    ASSERT_TRUE(e2e::SelectComboItem(DropDown(page_, 0), 5));
    HWND status = e2e::StatusPage(window_);
    ASSERT_NE(status, nullptr);
    // The status text has its template's style: Enter in it is the dialog manager's, not a line break.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(status, IDC_STATUS_TEXT), GWL_STYLE) & ES_WANTRETURN, 0);
    HWND control = GetDlgItem(place.page == 0 ? page_ : place.page == 1 ? status : window_, place.id);
    ASSERT_NE(control, nullptr);

    PostMessageW(control, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(control, WM_KEYUP, VK_RETURN, 0xC01C0001);
    e2e::PressButton(window_, IDC_SAVE);
    ExpectNoticeThenExit({});
    EXPECT_EQ(NewTrace(), (std::vector<std::string>{"OpenUSBPort -> 1", kSaveCommand, kSavedBlock}));
  }
}

TEST_F(SettingsPageTest, EscapeStillClosesTheWindow) {
  Open();
  PostMessageW(DropDown(page_, 0), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageW(DropDown(page_, 0), WM_KEYUP, VK_ESCAPE, 0xC0010001);
  const e2e::Observation& seen = run_->RunToExit();
  EXPECT_TRUE(seen.exited) << "Escape did not close the window";
  EXPECT_TRUE(seen.boxes.empty());
  EXPECT_TRUE(NewTrace().empty());
}

}  // namespace
