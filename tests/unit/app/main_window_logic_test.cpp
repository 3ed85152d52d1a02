/*
 * Drives the main window's start-up and event handlers against a recording shell and a fake
 * printer that answers as the small healthy printer, then checks which calls were made and in what
 * order. The shell and the fake port library write into one shared log, so window set-up, port
 * traffic, progress updates and the close can be compared as one sequence. The "SelectTab 0" entry
 * marks where window set-up ends and the printer probe begins. Separate tests check the pure
 * helpers: the page rectangle, the minimised icon position and the title.
 */
#include "app/main_window_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "app/window_prompts.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/small_printer.h"
#include "tests/unit/app/recording_shell.h"
#include "version.h"

namespace {

using testing_support::RecordingShell;
using testing_support::RectText;
using testing_support::Utf8;

class MainWindowLogicTest : public ::testing::Test {
 protected:
  // One log for the shell and the port library, so the order across both can be compared.
  MainWindowLogicTest() {
    printer.log = &log;
    // Every test starts from the small printer's full set of answers. Tests then replace single
    // answers, the open result or the library's presence before calling Init.
    testing_support::AnswerAsSmallPrinter(printer);
  }

  // Each call runs the whole start-up again on the same shell, port and cache. Tests that call it
  // twice clear the log first, so the second run is judged on its own.
  startup::StartupResult Init() { return app::InitMainWindow(shell, port, cache, nullptr); }

  // The log from the first port-library call on.
  std::vector<std::string> LogAfterWindowSetUp() const {
    // Returns an empty list when "SelectTab 0" never appears, so a set-up that stops early fails
    // the comparisons instead of reading past the end.
    auto first = std::find(log.begin(), log.end(), "SelectTab 0");
    return first == log.end() ? std::vector<std::string>{} : std::vector<std::string>(first + 1, log.end());
  }

  // Members are built in declaration order: the log before the shell that holds a reference to it,
  // the shell before the prompts, and the printer and prompts before the port library. Moving a
  // line up would bind a reference to an object not yet constructed.
  std::vector<std::string> log;
  testing_support::FakePrinter printer;
  RecordingShell shell{log};
  app::WindowPrompts prompts{shell};
  printer_link::PortLibrary port{printer.Loader(), prompts};
  printerdata::PrinterCache cache;
};

TEST_F(MainWindowLogicTest, InitMainWindowRunsEveryStepInOrder) {
  const startup::StartupResult result = Init();
  EXPECT_EQ(result.outcome, startup::StartupOutcome::Complete);

  // PageContentWidth is asked only for the status page. At 96 DPI the 600 by 500 tab area, less a
  // 4-pixel margin on three sides and 20 at the top, gives 4,20,596,496 for both pages.
  const std::vector<std::string> expected = {
      "HasSystemMenu",
      "LoadResourceText 101",
      "AppendSystemMenuSeparator",
      "AppendSystemMenuItem 16 关于 VarneskLaserPrinterStatusMonitor(&A)...",
      "SetIcons",
      "SetTitle 澄岳科技股份有限公司 激光打印机状态监视器V1.0.8",
      "TabClientRect",
      "InsertTab 0 激光打印机状态",
      "CreatePage status",
      "PageContentWidth status",
      "MovePage status 4,20,596,496",
      "InsertTab 1 激光打印机参数",
      "CreatePage settings",
      "MovePage settings 4,20,596,496",
      "ShowPage status 1",
      "ShowPage settings 0",
      "SelectTab 0",
      "OpenUSBPort",
  };
  // The window is laid out before the probe; the reads after it are the start-up sequence's.
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  EXPECT_EQ(printer.FramesSent().size(), 14u);
  // A complete start-up never closes the window and puts up no message.
  EXPECT_EQ(std::count(log.begin(), log.end(), "CloseWithOk"), 0);
  EXPECT_TRUE(shell.mainWindow.messages.empty());
  // The build number 35 comes from status word 14 in the small printer's answers and follows the
  // firmware text.
  EXPECT_EQ(shell.statusPage.texts[IDC_STATUS_FRAME], u"打印机固件版本:V1.08 b35") << "the first refresh is drawn";
  ASSERT_EQ(shell.settingsPage.labels.size(), 1u) << "the rows are drawn on the settings page";
  EXPECT_EQ(shell.settingsPage.labels[0].text, u"Density:");
  // The three texts are option texts 10 to 12: the small printer's base plus each value from the
  // lower bound 0 to the upper bound 2. Selection 1 is the stored value 1 less the lower bound 0.
  EXPECT_EQ(shell.settingsPage.combos[ROW_DROPDOWN_ID_BASE].items,
            (std::vector<std::u16string>{u"Level0", u"Level1", u"Level2"}));
  EXPECT_EQ(shell.settingsPage.combos[ROW_DROPDOWN_ID_BASE].selection, 1);
}

TEST_F(MainWindowLogicTest, BothPagesTakeTheRectangleScaledForTheWindowsDpi) {
  // The tab control's client area as the program measures it at 192 DPI.
  shell.tabClient = {0, 0, 1186, 980};
  // Every margin doubles at 192 DPI: 8 on the sides and bottom and 40 at the top, so 1186 − 8 =
  // 1178 and 980 − 8 = 972.
  shell.dpi = 192;
  Init();
  for (const char* page : {"status", "settings"}) {
    const std::string move = std::string("MovePage ") + page + " 8,40,1178,972";
    EXPECT_EQ(std::count(log.begin(), log.end(), move), 1) << move;
  }
}

TEST_F(MainWindowLogicTest, WindowWidensWhereTheStatusPageWouldBeCutOff) {
  // At 192 DPI the status page's controls need more than the tab area offers.
  shell.tabClient = {0, 0, 1186, 980};
  shell.dpi = 192;
  // The page would be 1178 − 8 = 1170 wide while its content needs 1242, so the window widens by
  // the shortfall of 72. The recording shell then moves the tab area's right edge to 1258, and the
  // pages end at 1250.
  shell.pageContentWidth = 1242;
  Init();
  const auto widen = std::find(log.begin(), log.end(), "WidenWindow 72");
  ASSERT_NE(widen, log.end());
  // The tab area is measured again right after widening, so the pages are placed from the new
  // width, not the old one.
  EXPECT_EQ(*(widen + 1), "TabClientRect");
  for (const char* page : {"status", "settings"}) {
    const std::string move = std::string("MovePage ") + page + " 8,40,1250,972";
    EXPECT_EQ(std::count(log.begin(), log.end(), move), 1) << move;
  }

  // Exactly enough room: nothing changes.
  log.clear();
  shell.tabClient = {0, 0, 600, 500};
  shell.dpi = 96;
  // At 96 DPI the page is 596 − 4 = 592 wide, exactly the content width, and an equal width does
  // not count as cut off.
  shell.pageContentWidth = 592;
  Init();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("WidenWindow"); }), 0);
}

TEST_F(MainWindowLogicTest, AboutItemNeedsSystemMenuAndText) {
  struct Case {
    bool hasSystemMenu;
    std::u16string text;
    bool appended;
  };
  // Only the first case, with a system menu and a non-empty text, adds the separator and the item.
  // The icons are set once in every case.
  for (const Case& c : {Case{true, u"关于(&A)...", true}, Case{true, u"", false}, Case{false, u"关于(&A)...", false}}) {
    log.clear();
    shell.hasSystemMenu = c.hasSystemMenu;
    shell.aboutString = c.text;
    Init();
    const bool appended = std::find(log.begin(), log.end(), "AppendSystemMenuSeparator") != log.end();
    EXPECT_EQ(appended, c.appended) << "system menu " << c.hasSystemMenu << ", text '" << Utf8(c.text) << "'";
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetIcons"), 1);
  }
}

TEST_F(MainWindowLogicTest, MissingLibraryShowsOneMessageThenClosesWithOk) {
  printer.present = false;
  // With the library absent nothing reaches the port: the only entry after set-up is the close,
  // preceded by one application-modal message.
  Init();

  ASSERT_EQ(shell.mainWindow.messages.size(), 1u);
  EXPECT_EQ(Utf8(shell.mainWindow.messages[0].text), "找不到VarneskDotPrinterUSBPort21.dll文件!");
  EXPECT_TRUE(shell.mainWindow.messages[0].application);
  EXPECT_EQ(LogAfterWindowSetUp(), std::vector<std::string>{"CloseWithOk"});
}

TEST_F(MainWindowLogicTest, RefusedProbeClosesSilently) {
  printer.openResult = 0;
  // An open result of 0 fails the probe itself, and the window closes without any message.
  Init();

  EXPECT_TRUE(shell.mainWindow.messages.empty());
  EXPECT_EQ(LogAfterWindowSetUp(), (std::vector<std::string>{"OpenUSBPort", "CloseWithOk"}));
}

TEST_F(MainWindowLogicTest, StartupStopsAfterBlobReadThatIsNotOneAndKeepsTheWindow) {
  // An open result of 2 passes the probe; ReadEdsBlob, which demands exactly 1, then fails.
  printer.openResult = 2;
  Init();
  // The second OpenUSBPort is the blob read's own open. No request follows, and the window is not
  // closed.
  EXPECT_EQ(LogAfterWindowSetUp(), (std::vector<std::string>{"OpenUSBPort", "OpenUSBPort"}));
  // The blob answered with result 2.
  log.clear();
  printer.openResult = 1;
  // The fourth argument makes the blob query return 2 instead of 1. The request is sent and
  // answered, but the sequence stops right after it.
  printer.Answer(printer_link::QUERY_EDS_BLOB, testing_support::Bytes(4, 0), std::nullopt, 2);
  Init();
  EXPECT_EQ(LogAfterWindowSetUp(), (std::vector<std::string>{"OpenUSBPort", "OpenUSBPort", "UsbPrinterGetCmd"}));
  // A stopped start-up leaves the pages as set up: status shown, settings hidden, no rows and no
  // status text drawn.
  EXPECT_TRUE(shell.visible[0]);
  EXPECT_FALSE(shell.visible[1]);
  EXPECT_TRUE(shell.settingsPage.labels.empty());
  EXPECT_TRUE(shell.statusPage.calls.empty()) << "the pages keep their initial state";
}

// Picks out entries written by the fake port library by their call-name prefix, to tell port
// traffic apart from shell and progress entries.
bool IsPortCall(const std::string& entry) {
  for (const char* call : {"OpenUSBPort", "UsbPrinterGetCmd", "UsbPrinterSetCmd", "PrinterWriteUsb"}) {
    if (entry.starts_with(call)) return true;
  }
  return false;
}

TEST_F(MainWindowLogicTest, ProgressShowsAfterTheProbeAndEndsAfterTheLastRead) {
  // Pointing the progress log at the shared log interleaves the progress entries with the port
  // calls, so their order can be checked.
  shell.progress = &log;
  EXPECT_EQ(Init().outcome, startup::StartupOutcome::Complete);
  const std::vector<std::string> after = LogAfterWindowSetUp();
  ASSERT_GE(after.size(), 3u);
  EXPECT_EQ(after[0], "OpenUSBPort");
  EXPECT_TRUE(after[1].starts_with("ShowStartupProgress ")) << after[1];
  EXPECT_EQ(after.back(), "EndStartupProgress");
  // More than five entries beginning with "Show" means the progress is updated repeatedly during
  // the reads, not once.
  EXPECT_GT(std::count_if(after.begin(), after.end(), [](const std::string& e) { return e.starts_with("Show"); }), 5);
}

TEST_F(MainWindowLogicTest, CancelStopsBeforeTheNextReadAndClosesBeforeTheWindowIsShown) {
  shell.progress = &log;
  // A first run without cancel counts the progress updates, which gives the steps at which cancel
  // is then pressed.
  Init();
  const auto shows = std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("ShowStartupProgress"); });
  // Pressed at each step in turn, the last one included.
  for (int pressedAt = 1; pressedAt <= shows; ++pressedAt) {
    SCOPED_TRACE(pressedAt);
    log.clear();
    // Both the show counter and the settings page recording carry over from the previous run on
    // the same shell, so they are reset here.
    shell.progressShows = 0;
    shell.cancelAfterShows = pressedAt;
    shell.settingsPage = {};
    EXPECT_EQ(Init().outcome, startup::StartupOutcome::Stopped);
    // Searching backwards finds the last progress update. The range from the log's end back to it
    // holds everything logged after that update, and it must contain no port call.
    const auto shown = std::find_if(log.rbegin(), log.rend(), [](const std::string& e) { return e.starts_with("ShowStartupProgress"); });
    ASSERT_NE(shown, log.rend());
    EXPECT_EQ(std::count_if(log.rbegin(), shown, IsPortCall), 0) << "a read after the cancel";
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"EndStartupProgress", "CloseWithOk"}));
    EXPECT_TRUE(shell.settingsPage.labels.empty());
  }
}

TEST_F(MainWindowLogicTest, SelectPageShowsOnlyTheChosenPage) {
  // Each selection writes both pages, status first, showing the chosen page and hiding the other.
  app::SelectPage(shell, 1);
  app::SelectPage(shell, 0);
  const std::vector<std::string> expected = {"ShowPage status 0", "ShowPage settings 1", "ShowPage status 1",
                                             "ShowPage settings 0"};
  EXPECT_EQ(log, expected);
}

TEST_F(MainWindowLogicTest, SystemCommandsGoToAboutOrDefault) {
  struct Case {
    unsigned command;
    const char* expected;
  };
  // 0x10, 0x13 and 0x1F all reach the about box, like the item appended with command 16, whatever
  // their low four bits. 0x20 and 0xF010 do not. Commands passed on keep their parameter 7
  // unchanged and are logged in decimal.
  for (const Case& c : {Case{0x0010, "RunAboutBox"}, Case{0x0013, "RunAboutBox"}, Case{0x001F, "RunAboutBox"},
                        Case{0x0020, "DefaultSystemCommand 32 7"}, Case{0xF060, "DefaultSystemCommand 61536 7"},
                        Case{0xF010, "DefaultSystemCommand 61456 7"}}) {
    log.clear();
    app::OnSystemCommand(shell, c.command, 7);
    EXPECT_EQ(log, std::vector<std::string>{c.expected}) << std::hex << c.command;
  }
}

TEST_F(MainWindowLogicTest, EnterEndsNothingEscapeAndTheCloseBoxClose) {
  // Enter leaves the window open and logs nothing. Escape closes it with cancel rather than OK.
  app::OnDialogKey(shell, app::DialogKey::Enter);
  EXPECT_EQ(log, std::vector<std::string>{});
  app::OnDialogKey(shell, app::DialogKey::Escape);
  EXPECT_EQ(log, std::vector<std::string>{"CloseWithCancel"});
}

TEST(PageRectTest, MarginsAndTabStripScaleWithDpi) {
  struct Case {
    ui::Rect tabClient;
    int dpi;
    ui::Rect expected;
  };
  for (const Case& c : {
           // The margins, 4 at 96 DPI with 20 at the top, grow in proportion to the DPI. They are
           // measured from the tab area's own edges, not from 0. A DPI of 0 gives the 96-DPI
           // rectangle.
           Case{{0, 0, 639, 490}, 96, {4, 20, 635, 486}},
           Case{{0, 0, 730, 630}, 120, {5, 25, 725, 625}},
           Case{{0, 0, 913, 735}, 144, {6, 30, 907, 729}},
           Case{{0, 0, 1186, 980}, 192, {8, 40, 1178, 972}},
           Case{{10, 5, 400, 300}, 168, {17, 40, 393, 293}},  // 4 -> 7, 20 -> 35 away from the origin
           Case{{0, 0, 639, 490}, 0, {4, 20, 635, 486}},      // a screen that reports no DPI
       }) {
    EXPECT_EQ(RectText(app::PageRect(c.tabClient, c.dpi)), RectText(c.expected)) << c.dpi << " DPI";
  }
}

TEST(MinimisedIconPositionTest, CentresWithRoundingTowardZero) {
  struct Case {
    int clientWidth, clientHeight, iconWidth, iconHeight;
    app::Point expected;
  };
  for (const Case& c : {
           // The position is (client − icon + 1) / 2 on each axis with integer division. For
           // example, 100 − 32 + 1 = 69 gives 34, and negative sums move toward zero, never past
           // it.
           Case{100, 100, 32, 32, {34, 34}},
           Case{101, 100, 32, 32, {35, 34}},  // (101 - 32 + 1) / 2 = 35
           Case{100, 99, 32, 32, {34, 34}},   // (99 - 32 + 1) / 2 = 34
           Case{160, 28, 48, 48, {56, -9}},   // -19 / 2 rounds toward zero
           Case{31, 30, 32, 32, {0, 0}},      // -1 / 2 is 0, not -1
           Case{0, 0, 32, 32, {-15, -15}},
       }) {
    EXPECT_EQ(app::MinimisedIconPosition(c.clientWidth, c.clientHeight, c.iconWidth, c.iconHeight), c.expected)
        << c.clientWidth << "x" << c.clientHeight << " icon " << c.iconWidth << "x" << c.iconHeight;
  }
}

TEST(MainWindowTitleTest, CompanyOneSpaceProduct) {
  // The expected title is the fixed company text, one space, then the product name ending in the
  // version.
  EXPECT_EQ(Utf8(app::MainWindowTitle()), "澄岳科技股份有限公司 激光打印机状态监视器V1.0.8");
}

TEST(MainWindowTitleTest, NamesTheProgramsOwnVersion) {
  // The title's version is the product's; the version records, manifest and zips take theirs
  // from the project, and both must say the same.
  const std::string title = Utf8(app::MainWindowTitle());
  // Ties the title's version to the build's version macro, so changing one without the other fails
  // here.
  EXPECT_TRUE(title.ends_with(std::string("V") + PRINTER_VERSION_TEXT)) << title;
}

}  // namespace
