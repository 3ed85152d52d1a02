/*
 * Drives status refreshes, the chip report and printer actions against a fake printer, and records
 * every window call in one ordered list. The fixture points both the main window's and the status
 * page's operations at one PageWindow, so boxes and control updates can be compared by their
 * order. Each test changes the fake's answers, open result or library presence before calling the
 * refresh or action functions. It then checks the frames sent, the load and release counts, the
 * recorded calls and the cache.
 */
#include "app/status_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/resource_ids.h"
#include "app/window_prompts.h"
#include "link/frames.h"
#include "status/status_page.h"
#include "status/toner_report.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/recording_window_ops.h"
#include "tests/support/status_printer.h"
#include "tests/support/toner_records.h"
#include "tests/unit/app/recording_shell.h"

namespace {

using testing_support::Bytes;
using testing_support::FakePrinter;
using testing_support::RecordingWindowOps;
using testing_support::Utf8;
using Strings = std::vector<std::string>;

// Records its boxes as the page does, and also whether the port library was loaded then.
class PageWindow : public RecordingWindowOps {
 public:
  // Holds a reference to the fixture's printer, so the printer must outlive this window; the
  // fixture declares it first.
  explicit PageWindow(const FakePrinter& printer) : printer_(printer) {}
  // One entry per box, in the order shown; true means the fake's library was loaded when the box
  // opened.
  std::vector<bool> libraryHeldAtBox;

  void AppMessage(std::u16string_view text) override {
    libraryHeldAtBox.push_back(printer_.Loaded());
    RecordingWindowOps::AppMessage(text);
  }
  ui::Answer OwnedMessage(std::u16string_view text, std::optional<std::u16string_view> caption, ui::Buttons buttons,
                          ui::Icon icon) override {
    libraryHeldAtBox.push_back(printer_.Loaded());
    return RecordingWindowOps::OwnedMessage(text, caption, buttons, icon);
  }

 private:
  const FakePrinter& printer_;
};

class StatusPageTest : public testing::Test {
 protected:
  StatusPageTest() {
    // The main window's boxes and the page's controls in one call list.
    shell.mainOps = &window;
    shell.statusOps = &window;
    // Parameter values must be present, or a refresh greys the button and sends nothing (see the
    // test without them).
    cache.pntParams.emplace(std::vector<std::int32_t>{1, 2});
    // Primes the fake with replies to every query in kRefreshQueries.
    testing_support::AnswerStatusRefresh(printer);
  }

  // Every refresh in these tests is started as a button press, through the fixture's port and
  // cache.
  void Refresh() { printer_status::RefreshStatus({port, cache}, drawing, printer_status::RefreshRequest::Button); }

  FakePrinter printer;
  PageWindow window{printer};
  Strings shellLog;
  testing_support::RecordingShell shell{shellLog};
  app::WindowPrompts prompts{shell};
  printer_link::PortLibrary port{printer.Loader(), prompts};
  printerdata::PrinterCache cache;
  app::StatusPageDrawing drawing{window};
};

// The five frames one full refresh sends, in order. The last one is left out when the status words
// give no chip name to ask for.
const Strings kRefreshQueries{
    "UsbPrinterGetCmd 17 00 04", "UsbPrinterGetCmd 17 00 00", "UsbPrinterGetCmd 17 00 08",
    "UsbPrinterGetCmd 17 00 07", "UsbPrinterGetCmd 17 01 2C",
};

const std::u16string kStatusText =
    u"ID:0x00000001, 0x000000ab, 0x00000000,0x00000012\r\n\r\n总打印页数: 12873\r\n原厂硒鼓总打印页数: 11420\r\n";

TEST_F(StatusPageTest, RefreshRedrawsEveryViewInOrder) {
  Refresh();

  EXPECT_EQ(printer.FramesSent(), kRefreshQueries);
  // Five loads and five releases match the five frames, so each query loads and releases the
  // library on its own.
  EXPECT_EQ(printer.loads, 5);
  EXPECT_EQ(printer.releases, 5);
  EXPECT_TRUE(window.messages.empty());

  // The button is greyed first and re-enabled last, wrapping every text, progress and show call of
  // the refresh.
  const Strings expected{
      "Enable 1027 0",
      "SetText 1004 打印机固件版本:V1.08 b35",
      "Enable 1009 1",
      "SetText 1009 " + Utf8(kStatusText),
      "SetText 1011 VT-210H\r\n硒鼓芯片:VT-210H\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:501页",
      "SetText 1005 硒鼓A 打印量:3000页A4",
      "ProgressSetRange 1010 0 3000",
      "ProgressSetStep 1010 1",
      "ProgressSetPos 1010 1750",
      "SetText 1018 有硒鼓,无纸",
      "SetText 1019 有纸",
      "SetText 1020 有纸",
      "SetText 1021 无纸",
      "Show 1017 0", "Show 1022 0", "Show 1016 0", "Show 1023 0", "Show 1013 0", "Show 1026 0",
      "Show 1012 0", "Show 1028 0", "Show 1014 0", "Show 1025 0", "Show 1015 0", "Show 1024 0",
      "Show 1007 0", "Show 1008 0", "Show 1006 0",
      "Enable 1027 1",
  };
  EXPECT_EQ(window.calls, expected);
  EXPECT_EQ(cache.statusWordCount, 20);
  EXPECT_EQ(cache.chipNameBase, 200);
}

// Two refreshes give two greying calls and no re-enable. No library load happens at all.
TEST_F(StatusPageTest, WithoutParameterValuesTheButtonStaysGreyAndNothingIsSent) {
  cache.pntParams.reset();
  Refresh();
  Refresh();
  EXPECT_EQ(window.calls, (Strings{"Enable 1027 0", "Enable 1027 0"}));
  EXPECT_EQ(printer.loads, 0);
}

const std::string kNotUpdated = "AppMessage 未能连接打印机,状态未更新!";
const std::string kMissingBox = "AppMessage " + Utf8(printer_link::MissingLibraryMessage());

// When the port never opens, the button comes back before the box, and no status words reach the
// cache.
TEST_F(StatusPageTest, NoAnsweredQueryYetLeavesThePageAlone) {
  printer.openResult = 0;
  Refresh();
  EXPECT_EQ(window.calls, (Strings{"Enable 1027 0", "Enable 1027 1", kNotUpdated}));
  EXPECT_FALSE(cache.statusWords);
}

// Each case runs one good refresh and keeps its texts, then clears the logs and refreshes again
// after the port fails. The second refresh must leave every text as it was.
TEST_F(StatusPageTest, UnpluggedAfterARefreshTheButtonChangesNothingOnThePage) {
  const struct {
    const char* name;
    bool libraryPresent;
    Strings calls;  // the page's and the boxes', in order
    std::u16string box;
  } cases[] = {
      {"port refused", true, {"Enable 1027 0", "Enable 1027 1", kNotUpdated}, u"未能连接打印机,状态未更新!"},
      // The library's own message, once: no further operation is tried.
      {"library missing", false, {"Enable 1027 0", kMissingBox, "Enable 1027 1"}, printer_link::MissingLibraryMessage()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    printer.present = true;
    printer.openResult = 1;
    Refresh();
    const auto textsBefore = window.texts;
    window.calls.clear();
    window.messages.clear();
    printer.calls.clear();

    printer.present = c.libraryPresent;
    printer.openResult = 0;
    Refresh();

    // With the library present, only the open is tried. Without it, no entry point is called.
    EXPECT_EQ(printer.EntryPointsCalled(), c.libraryPresent ? Strings{"OpenUSBPort"} : Strings{});
    EXPECT_EQ(window.calls, c.calls);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, c.box);
    EXPECT_TRUE(window.messages[0].application);
    EXPECT_EQ(window.texts, textsBefore) << "no identification or chip record zeroed";
    EXPECT_EQ(window.texts[IDC_TONER_REPORT], u"VT-210H\r\n硒鼓芯片:VT-210H\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:501页");
  }
}

TEST_F(StatusPageTest, ChipCheckBoxesComeWhileLoadedThenTheWarningThenTheReport) {
  // Sets replies from which the report raises two chip diagnostics and the life warning.
  testing_support::AnswerSpoiledChipsOfAWornCartridge(printer, cache);

  drawing.DrawTonerReport(*printer_status::ShowTonerReport({port, cache}));

  ASSERT_EQ(window.messages.size(), 3u);
  EXPECT_TRUE(window.messages[0].text.starts_with(u"@@@z:1 crc0:0x")) << Utf8(window.messages[0].text);
  EXPECT_TRUE(window.messages[1].text.starts_with(u"@@@z:3 crc0:0x")) << Utf8(window.messages[1].text);
  EXPECT_TRUE(window.messages[0].application && window.messages[1].application);
  EXPECT_EQ(window.messages[2].text, printer_status::TONER_LIFE_WARNING);
  EXPECT_FALSE(window.messages[2].application);
  EXPECT_EQ(window.messages[2].icon, ui::Icon::None);
  EXPECT_EQ(window.messages[2].caption, std::nullopt);
  // The two diagnostics open while the library is still loaded. The warning opens only after it
  // has been released.
  EXPECT_EQ(window.libraryHeldAtBox, (std::vector<bool>{true, true, false}));

  const auto warning =
      std::find(window.calls.begin(), window.calls.end(), "OwnedMessage " + Utf8(printer_status::TONER_LIFE_WARNING));
  const auto report = std::find_if(window.calls.begin(), window.calls.end(),
                                   [](const std::string& call) { return call.starts_with("SetText 1011"); });
  // The warning must come before the report text is set, and the life bar stays at 0.
  EXPECT_LT(warning, report);
  EXPECT_EQ(window.progress[IDC_TONER_LIFE].position, 0);
}

TEST_F(StatusPageTest, PrinterWithoutChipNamesIsNotAskedForOne) {
  // A status reply whose words lead the refresh to skip the chip-name query. The report is still
  // written, with the chip line shown below.
  printer.Answer(printer_link::QUERY_STATUS_WORDS, testing_support::StatusReply(0, 3000u << 16, 0, 0));
  Refresh();
  EXPECT_EQ(printer.FramesSent(), Strings(kRefreshQueries.begin(), kRefreshQueries.end() - 1));
  EXPECT_EQ(window.texts[IDC_TONER_REPORT], u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓A\r\n已打印:0页\r\n其它已打印:0页");
}

TEST_F(StatusPageTest, PrinterActionsSendTheirFrameAndShowNothing) {
  // Each action is tried twice. With open result 1 its one set frame is sent. With open result 2
  // only the open is called and no frame follows.
  for (const auto& [action, frame] : {std::pair{printer_link::ACTION_CANCEL_PRINT, "UsbPrinterSetCmd 18 04 00 10 00 00 00 00"},
                                      std::pair{printer_link::ACTION_RESTART_PRINTER, "UsbPrinterSetCmd 18 04 00 10 01 00 00 00"}}) {
    printer.calls.clear();
    printer.openResult = 1;
    printer_status::SendPrinterAction(port, action);
    EXPECT_EQ(printer.FramesSent(), Strings{frame});

    printer.calls.clear();
    printer.openResult = 2;
    printer_status::SendPrinterAction(port, action);
    EXPECT_EQ(printer.EntryPointsCalled(), Strings{"OpenUSBPort"});
  }
  // Neither outcome draws on or boxes the window.
  EXPECT_TRUE(window.calls.empty());

  // Without the library, the action shows only the library's own message box.
  printer.present = false;
  printer_status::SendPrinterAction(port, printer_link::ACTION_CANCEL_PRINT);
  EXPECT_EQ(window.calls, Strings{"AppMessage " + Utf8(printer_link::MissingLibraryMessage())});
}

}  // namespace
