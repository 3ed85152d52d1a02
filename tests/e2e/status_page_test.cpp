// The status page with the simulated printer: what start-up and the refresh button show, the
// boxes the toner report raises, and the two printer commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/resource_ids.h"
#include "sim/crc.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"

namespace {

using e2e::Eventually;
using e2e::ProgressInfo;

const wchar_t kProgramName[] = L"VarneskLaserPrinterStatusMonitor";
const wchar_t kBuiltInCaption[] = L"打印机固件版本:V1.08 b35";
const wchar_t kBuiltInStatusText[] =
    L"ID:0x00000001, 0x000000ab, 0x00000000,0x00000012\r\n\r\n总打印页数: 12873\r\n原厂硒鼓总打印页数: 11420\r\n";
const wchar_t kBuiltInTonerReport[] =
    L"VT-210H 2019-05\r\n硒鼓芯片:VT-210H 高容量\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:120页";
const wchar_t kLifeWarning[] = L"硒鼓寿命将到!\r\n请更换原厂硒鼓!";

const int kHiddenByRefresh[] = {
    IDC_ADDRESS_FRAME,         IDC_ADDRESS_EDIT, IDC_ADDRESS_VALUE,  IDC_LABEL_DOT_MATRIX, IDC_LABEL_LASER,
    IDC_LABEL_24V,             IDC_LABEL_CPU,    IDC_LABEL_HEAT_ROLLER, IDC_LABEL_TRANSFER_ROLLER,
    IDC_VALUE_DOT_MATRIX,      IDC_VALUE_LASER,  IDC_VALUE_24V,      IDC_VALUE_CPU,        IDC_VALUE_HEAT_ROLLER,
    IDC_VALUE_TRANSFER_ROLLER,
};
const int kStillShown[] = {
    IDC_STATUS_FRAME, IDC_TONER_FRAME,  IDC_STATUS_TEXT,  IDC_TONER_LIFE,     IDC_TONER_REPORT,
    IDC_SENSOR_DRUM,  IDC_SENSOR_FEED,  IDC_SENSOR_EXIT1, IDC_SENSOR_EXIT2,   IDC_REFRESH_STATUS,
    IDC_CANCEL_PRINT, IDC_RESTART_PRINTER,
};

bool Shown(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; }

// The lines a trace gained after `before` lines.
std::vector<std::string> Since(const std::vector<std::string>& trace, std::size_t before) {
  // Clamping with std::min keeps the iterator in range if the trace got shorter: with before = 5
  // and a 3-line trace, the start is trace.begin() + 3 and the result is empty.
  return {trace.begin() + static_cast<std::ptrdiff_t>(std::min(before, trace.size())), trace.end()};
}

class StatusPageTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_CHINESE_CODE_PAGE(); }

  // Closes the program only if WaitForPage found its window; a test that failed before that gets
  // no exit or crash check.
  void TearDown() override {
    if (!window_) return;
    PostMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run_->WaitForExit()) << "the program did not end after its window was closed";
    // Exit codes at or above 0xC0000000 are counted as a crash, the same threshold start_up_test
    // uses.
    EXPECT_LT(run_->Seen().exitCode, 0xC0000000u) << "the program crashed";
  }

  // Starts the program with the simulated printer; a scenario always exists so tests can
  // change the printer while the program runs.
  void Start(const std::string& scenario = "# the built-in printer\n") {
    // emplace rebuilds the run in place, so each test picks its own scenario text when it calls
    // Start.
    run_.emplace(e2e::ProgramSetup{e2e::SimulatorDir(), scenario});
    ASSERT_TRUE(run_->Start());
  }

  void WaitForPage() {
    window_ = run_->WaitForMainWindow();
    ASSERT_NE(window_, nullptr) << "the main window never became visible";
    page_ = e2e::StatusPage(window_);
    ASSERT_NE(page_, nullptr);
  }

  // Presses a page button and waits until the trace has grown by `lines`.
  void Press(int id, std::size_t lines) {
    // Counts lines from the current trace length, so earlier presses and the start-up refresh
    // don't satisfy the wait; it only checks how many lines arrived, not what they say.
    const std::size_t before = run_->TraceLines().size();
    e2e::PressButton(page_, id);
    ASSERT_TRUE(Eventually([&] { return run_->TraceLines().size() >= before + lines; }))
        << "button " << id << " did not reach the printer";
  }

  // Empty until Start, which lets each test choose its scenario before the ProgramRun exists.
  std::optional<e2e::ProgramRun> run_;
  HWND window_ = nullptr;
  HWND page_ = nullptr;
};

// The toner bar's expected position 1940 is 3000 minus the 1060 pages the existing comment counts
// as used.
TEST_F(StatusPageTest, BuiltInPrinterFillsThePageAtStartUp) {
  Start();
  WaitForPage();
  EXPECT_TRUE(run_->Seen().boxes.empty()) << "unexpected box: " << e2e::Narrow(run_->Seen().boxes.front().text);

  EXPECT_EQ(e2e::ControlText(page_, IDC_STATUS_FRAME), kBuiltInCaption);
  EXPECT_EQ(e2e::ControlText(page_, IDC_STATUS_TEXT), kBuiltInStatusText);
  EXPECT_EQ(e2e::ControlText(page_, IDC_TONER_FRAME), L"硒鼓A 打印量:3000页A4");
  EXPECT_EQ(e2e::ControlText(page_, IDC_TONER_REPORT), kBuiltInTonerReport);
  // 3000 rated, 1000 A4 and 120 A5 pages used: 1060.
  EXPECT_EQ(e2e::ReadProgress(page_, IDC_TONER_LIFE), (ProgressInfo{0, 3000, 1940}));
  EXPECT_EQ(e2e::ControlText(page_, IDC_SENSOR_DRUM), L"有硒鼓,无纸");
  EXPECT_EQ(e2e::ControlText(page_, IDC_SENSOR_FEED), L"有纸");
  EXPECT_EQ(e2e::ControlText(page_, IDC_SENSOR_EXIT1), L"有纸");
  EXPECT_EQ(e2e::ControlText(page_, IDC_SENSOR_EXIT2), L"无纸");
  for (const int id : kHiddenByRefresh) EXPECT_FALSE(Shown(page_, id)) << "control " << id;
  for (const int id : kStillShown) EXPECT_TRUE(Shown(page_, id)) << "control " << id;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, IDC_REFRESH_STATUS)));

  // The refresh's queries, each in its own operation, with the chip name of chip 1 from 200 on.
  std::vector<std::string> queries;
  for (const std::string& line : run_->TraceLines()) {
    // Only these five query prefixes are kept, so other commands the start-up sends don't affect
    // the expected list.
    if (line.starts_with("UsbPrinterGetCmd 17 00 04") || line.starts_with("UsbPrinterGetCmd 17 00 00") ||
        line.starts_with("UsbPrinterGetCmd 17 00 08") || line.starts_with("UsbPrinterGetCmd 17 00 07") ||
        line.starts_with("UsbPrinterGetCmd 17 01 C9")) {
      // Drops everything from " length=" on, so the comparison covers command bytes and buffer
      // capacity only; if a line has no " length=", find returns npos and the whole line is kept.
      queries.push_back(line.substr(0, line.find(" length=")));
    }
  }
  EXPECT_EQ(queries, (std::vector<std::string>{
                         "UsbPrinterGetCmd 17 00 04 capacity=80",
                         "UsbPrinterGetCmd 17 00 00 capacity=512",
                         "UsbPrinterGetCmd 17 00 08 capacity=16",
                         "UsbPrinterGetCmd 17 00 07 capacity=4096",
                         "UsbPrinterGetCmd 17 01 C9 capacity=512",
                     }));
}

// With 3000 A4 pages printed against a rating of 3000, the warning box must appear while the main
// window is still hidden and the report is still empty.
TEST_F(StatusPageTest, WornCartridgeWarnsBeforeTheReportIsWritten) {
  Start("toner.printed_a4 = 3000\n");
  HWND box = run_->WaitForDialog(kProgramName);
  ASSERT_NE(box, nullptr) << "no life warning";
  const e2e::MessageBoxInfo info = e2e::ReadMessageBox(box);
  EXPECT_EQ(info.text, kLifeWarning);
  EXPECT_EQ(info.buttons, std::vector<int>{IDOK});
  EXPECT_FALSE(info.hasIcon);
  HWND hiddenMain = run_->FindMainWindow();
  ASSERT_NE(hiddenMain, nullptr);
  EXPECT_FALSE(IsWindowVisible(hiddenMain)) << "start-up shows its boxes before the window";
  HWND page = e2e::StatusPage(hiddenMain);
  EXPECT_EQ(e2e::ControlText(page, IDC_TONER_REPORT), L"") << "the report was written before the warning";
  // The frame still shows its initial text "toner", which shows the start-up had not yet
  // relabelled it when the warning came up.
  EXPECT_EQ(e2e::ControlText(page, IDC_TONER_FRAME), L"toner");

  // Answering the warning lets start-up go on; only then does the window become visible and the
  // report get written.
  e2e::PressButton(box, IDOK);
  WaitForPage();
  EXPECT_EQ(e2e::ControlText(page_, IDC_TONER_REPORT),
            L"VT-210H 2019-05\r\n硒鼓芯片:VT-210H 高容量\r\n硒鼓A\r\n已打印:3000页\r\n其它已打印:120页");
  // 3000 A4 plus the A5 pages exceed the rating, and the expected bar position is 0.
  EXPECT_EQ(e2e::ReadProgress(page_, IDC_TONER_LIFE), (ProgressInfo{0, 3000, 0}));
}

TEST_F(StatusPageTest, RecordFailingItsCheckShowsItsBox) {
  // Records 2 and 3 all zero, which passes; record 1 with a check value of 0, which does not.
  const std::uint8_t record1[30] = {0x56, 0x54, 0x32, 0x31, 0x30, 0x19, 0x05, 0x27};
  Start("toner.raw = 1\ntoner.record 1 = 56 54 32 31 30 19 05 27\ntoner.record 2 = 00\ntoner.record 3 = 00\n");
  WaitForPage();
  ASSERT_EQ(run_->Seen().boxes.size(), 1u);
  const e2e::MessageBoxInfo& box = run_->Seen().boxes.front();
  const std::uint16_t crc = sim::ChipCrc16(record1);
  // The box prints the computed value split into bytes: crc0 is the low byte 0xa and crc1 the high
  // byte 0x24, while tcrc is the record's stored value 0.
  EXPECT_EQ(crc, 0x240A);
  EXPECT_EQ(box.text, L"@@@z:1 crc0:0xa, crc1:0x24 tcrc:0x0");
  EXPECT_EQ(box.caption, kProgramName);
  EXPECT_TRUE(box.hasIcon);
  // The report uses the record all the same: chip 0 of type A, named from option text 200.
  EXPECT_EQ(e2e::ControlText(page_, IDC_TONER_REPORT),
            L"\r\n硒鼓芯片:VT-210 标准容量\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:120页");
}

// Every control of the page with its text, in the order of the page's children.
std::vector<std::pair<int, std::wstring>> PageTexts(HWND page) {
  // Pairs each child's ID with its text; comparing two snapshots catches any changed text and any
  // child added, removed or reordered.
  std::vector<std::pair<int, std::wstring>> texts;
  for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    texts.emplace_back(GetDlgCtrlID(child), e2e::WindowText(child));
  }
  return texts;
}

TEST_F(StatusPageTest, RefreshUnpluggedChangesNothingOnThePageAndSaysSo) {
  Start();
  WaitForPage();
  const auto texts = PageTexts(page_);
  const ProgressInfo bar = e2e::ReadProgress(page_, IDC_TONER_LIFE);
  // The running program reads the rewritten scenario, so only the next port open fails; the page
  // keeps what start-up wrote.
  run_->RewriteScenario("open = 0\n");

  const std::size_t before = run_->TraceLines().size();
  e2e::PressButton(page_, IDC_REFRESH_STATUS);
  // The failure box must be answered here, or the refresh would not return and the button would
  // stay disabled.
  ASSERT_TRUE(run_->AnswerBoxesUntil([&] { return !run_->Seen().boxes.empty(); })) << "no box";
  ASSERT_TRUE(Eventually([&] { return IsWindowEnabled(GetDlgItem(page_, IDC_REFRESH_STATUS)) != FALSE; }));

  // The status query alone: no identification, records or name asked of a printer not there.
  EXPECT_EQ(Since(run_->TraceLines(), before), std::vector<std::string>{"OpenUSBPort -> 0"});
  ASSERT_EQ(run_->Seen().boxes.size(), 1u);
  EXPECT_EQ(run_->Seen().boxes[0].text, L"未能连接打印机,状态未更新!");
  EXPECT_EQ(run_->Seen().boxes[0].caption, kProgramName);
  EXPECT_TRUE(run_->Seen().boxes[0].hasIcon);
  // Comparing whole snapshots shows that the failed refresh rewrote no control at all.
  EXPECT_EQ(PageTexts(page_), texts);
  EXPECT_EQ(e2e::ControlText(page_, IDC_STATUS_TEXT), kBuiltInStatusText);
  EXPECT_EQ(e2e::ControlText(page_, IDC_TONER_REPORT), kBuiltInTonerReport);
  EXPECT_EQ(e2e::ReadProgress(page_, IDC_TONER_LIFE), bar);
}

TEST_F(StatusPageTest, RefreshWithTheLibraryGoneTellsItOnceAndChangesNothing) {
  Start();
  WaitForPage();
  const auto texts = PageTexts(page_);
  // The library is deleted from the program's folder after start-up, so only the refresh's attempt
  // to use it sees it gone.
  ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(run_->Folder()) / L"VarneskDotPrinterUSBPort21.dll"));

  e2e::PressButton(page_, IDC_REFRESH_STATUS);
  ASSERT_TRUE(run_->AnswerBoxesUntil([&] { return !run_->Seen().boxes.empty(); })) << "no box";
  ASSERT_TRUE(Eventually([&] { return IsWindowEnabled(GetDlgItem(page_, IDC_REFRESH_STATUS)) != FALSE; }));
  // Long enough for a second box to have come, had the refresh gone on.
  Sleep(500);
  run_->AnswerBoxesUntil([] { return true; });
  // Exactly one box, recorded after the pause, shows the refresh stopped after its missing-library
  // message.
  ASSERT_EQ(run_->Seen().boxes.size(), 1u);
  EXPECT_EQ(run_->Seen().boxes[0].text, L"找不到VarneskDotPrinterUSBPort21.dll文件!");
  EXPECT_EQ(PageTexts(page_), texts);
}

TEST_F(StatusPageTest, CancelAndRestartSendTheirFramesAndNothingWhenThePortIsClosed) {
  Start();
  WaitForPage();

  std::size_t before = run_->TraceLines().size();
  // With the port open, each press adds two trace lines: the open and one SetCmd frame.
  Press(IDC_CANCEL_PRINT, 2);
  Press(IDC_RESTART_PRINTER, 2);
  // The two frames differ only in their fifth byte, 00 for cancel and 01 for restart.
  EXPECT_EQ(Since(run_->TraceLines(), before), (std::vector<std::string>{
                                                    "OpenUSBPort -> 1",
                                                    "UsbPrinterSetCmd 18 04 00 10 00 00 00 00 -> 1",
                                                    "OpenUSBPort -> 1",
                                                    "UsbPrinterSetCmd 18 04 00 10 01 00 00 00 -> 1",
                                                }));

  run_->RewriteScenario("open = 0\n");
  before = run_->TraceLines().size();
  // With the port refusing, each press adds only the failed open line, so a wait for 1 line is
  // enough.
  Press(IDC_CANCEL_PRINT, 1);
  Press(IDC_RESTART_PRINTER, 1);
  EXPECT_TRUE(run_->Seen().boxes.empty());
  EXPECT_EQ(e2e::ControlText(page_, IDC_STATUS_TEXT), kBuiltInStatusText) << "the page changed";
  // A refresh after them proves both operations ended without sending anything.
  Press(IDC_REFRESH_STATUS, 1);
  ASSERT_TRUE(run_->AnswerBoxesUntil([&] { return !run_->Seen().boxes.empty(); })) << "the refresh said nothing";
  EXPECT_EQ(Since(run_->TraceLines(), before), std::vector<std::string>(3, "OpenUSBPort -> 0"));
}

}  // namespace
