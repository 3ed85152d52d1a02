// The settings page as the window runs it: the rows read, then drawn as labels and drop-downs;
// Save and Restore defaults with their buttons, boxes and the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/row_layout.h"
#include "app/settings_rows.h"
#include "app/window_prompts.h"
#include "settings/settings_page.h"
#include "tests/support/bytes.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/recording_window_ops.h"
#include "tests/support/text.h"
#include "tests/unit/app/recording_shell.h"

namespace {

using printer_link::QUERY_ITEM_NAME;
using printer_link::QUERY_OPTION_TEXT;
using printer_link::QUERY_ROW_LIST;
using printerdata::EdsRecord;
using settings::BuiltRow;
using testing_support::Ascii;
using testing_support::Bytes;
using testing_support::kInt32Max;
using testing_support::kInt32Min;

// These are the log entries the window's messages leave in the main window's recording: the
// success notice that precedes the close, the not-saved and not-restored notices, and the port
// library's missing-library message.
const std::string kNotice = "AppMessage 成功修改打印机设置,程序自动关闭!";
const std::string kNotSaved = "AppMessage 未能连接打印机,设置未保存!";
const std::string kNotRestored = "AppMessage 未能连接打印机,未恢复默认值!";
const std::string kMissing = "AppMessage " + testing_support::Utf8(printer_link::MissingLibraryMessage());

class SettingsPageTest : public testing::Test {
 protected:
  void SetUp() override {
    // With these pointers the shell's messages and its close land in the same recording as its own
    // calls, so the expected lists check their order together.
    shell.mainOps = &mainWindow;
    shell.settingsOps = &page;
  }

  // Row list 0 starts with a row count and then names each row's parameter. Row list 1 gives, for
  // each row, the base of its option texts, or 0xFF for a row shown as numbers.
  void RowLists(const Bytes& list0, const Bytes& list1) {
    printer.Answer(QUERY_ROW_LIST(0), list0);
    printer.Answer(QUERY_ROW_LIST(1), list1);
  }
  // Fails the test when the build returns nothing. Otherwise it keeps the rows for Save and draws
  // them on the page recording.
  void Build(printer_link::PortLibrary& through) {
    std::optional<std::vector<settings::SettingsRow>> built = settings::BuildSettingsRows(through, cache);
    ASSERT_TRUE(built.has_value());
    rows = std::move(*built);
    app::DrawSettingsRows(page, rows);
  }
  void Build() { Build(port); }
  void Save() { app::SaveSettings(shell, port, cache, app::BuiltRows(rows)); }
  void Restore() { app::RestoreDefaults(shell, port); }
  // Keeps only the frames whose text starts with the prefix, to count one kind of request among
  // many.
  std::vector<std::string> FramesOf(const char* prefix) const {
    std::vector<std::string> frames = printer.FramesSent();
    std::erase_if(frames, [prefix](const std::string& f) { return !f.starts_with(prefix); });
    return frames;
  }

  testing_support::FakePrinter printer;
  testing_support::RecordingWindowOps mainWindow;
  testing_support::RecordingWindowOps page;
  // The shell's own calls, the close among them, land with the main window's.
  testing_support::RecordingShell shell{mainWindow.calls};
  app::WindowPrompts prompts{shell};
  printer_link::PortLibrary port{printer.Loader(), prompts};
  printerdata::PrinterCache cache;
  std::vector<settings::SettingsRow> rows;
};

TEST_F(SettingsPageTest, BuildsLabelledDropDownsFromTheListsAndTables) {
  // Row 0: parameter 0 as numbers; rows 1 and 2 both parameter 2, as option texts 6..8 and as numbers.
  RowLists({3, 0, 2, 2}, {3, 0xFF, 5, 0xFF});
  // Each table record is upper bound, lower bound, default. Parameter 0 runs from −2 to 3, and
  // parameter 2 from 1 to 3 with default 2.
  cache.edsTable = std::vector<EdsRecord>{{3, -2, 0}, {5, 0, 9}, {3, 1, 2}};
  cache.pntParams = std::vector<std::int32_t>{1, 4, -1};
  printer.Answer(QUERY_ITEM_NAME(0), Ascii("Density"));
  printer.Answer(QUERY_ITEM_NAME(1), Ascii("Paper"));
  printer.Answer(QUERY_ITEM_NAME(2), Ascii({"Paper\0junk", 10}));
  printer.Answer(QUERY_OPTION_TEXT(6), Ascii("Plain"));
  printer.Answer(QUERY_OPTION_TEXT(7), Ascii("Thick"));
  printer.Answer(QUERY_OPTION_TEXT(8), Ascii("Thin"));
  Build();

  // After the start command come both row lists, then the three item names in row order. Last come
  // row 1's option texts, requested from the highest down: 8, 7, 6, which are base 5 plus the
  // values 3 to 1.
  EXPECT_EQ(printer.FramesSent(),
            (std::vector<std::string>{"UsbPrinterSetCmd 18 00 03 03 04 05 06 07", "UsbPrinterGetCmd 17 02 00",
                                      "UsbPrinterGetCmd 17 02 01", "UsbPrinterGetCmd 17 03 00",
                                      "UsbPrinterGetCmd 17 03 01", "UsbPrinterGetCmd 17 03 02",
                                      "UsbPrinterGetCmd 17 01 08", "UsbPrinterGetCmd 17 01 07",
                                      "UsbPrinterGetCmd 17 01 06"}));
  // Each library load is matched by a release.
  EXPECT_EQ(printer.loads, printer.releases);

  // At 96 DPI each row sits 25 pixels below the last, starting at 10. The label spans 0 to 150 and
  // the drop-down 160 to 260, both 90 high, with a 14-pixel, weight-700 font.
  const ui::FontDesc font{14, 700, 0, 0x20, u"宋体"};
  ASSERT_EQ(page.labels.size(), 3u);
  const char16_t* labelTexts[] = {u"Density:", u"Paper:", u"Paper:"};
  for (int i = 0; i < 3; ++i) {
    const int top = 10 + 25 * i;
    EXPECT_EQ(page.labels[i].rect, (ui::Rect{0, top, 150, top + 90})) << "label " << i;
    EXPECT_EQ(page.labels[i].style, 0x50000002u);
    EXPECT_EQ(page.labels[i].text, labelTexts[i]);
    EXPECT_EQ(page.labels[i].font, font);
    const auto& combo = page.combos.at(4353 + i);
    EXPECT_EQ(combo.rect, (ui::Rect{160, top, 260, top + 90})) << "drop-down " << i;
    EXPECT_EQ(combo.style, 0x50200203u);
    EXPECT_EQ(combo.droppedHeight, 50);
    EXPECT_EQ(combo.itemHeight, 20);
  }
  EXPECT_EQ(page.combos.size(), 3u);
  // Parameter 0's stored 1 is index 3 in the list −2 to 3, since 1 − (−2) = 3.
  EXPECT_EQ(page.combos.at(4353).items, (std::vector<std::u16string>{u"-2", u"-1", u"0", u"1", u"2", u"3"}));
  EXPECT_EQ(page.combos.at(4353).selection, 3);
  EXPECT_EQ(page.combos.at(4354).items, (std::vector<std::u16string>{u"Plain", u"Thick", u"Thin"}));
  EXPECT_EQ(page.combos.at(4354).selection, 1);  // -1 shows the default, 2
  // Row 2 has no texts, so the same parameter shows as the numbers 1 to 3, and its stored −1 again
  // becomes default 2 at index 1.
  EXPECT_EQ(page.combos.at(4355).items, (std::vector<std::u16string>{u"1", u"2", u"3"}));
  EXPECT_EQ(page.combos.at(4355).selection, 1);
  // Each built row is the parameter, the first value listed and the number of choices: 0, −2, 6
  // for row 0, and 2, 1, 3 twice.
  EXPECT_EQ(app::BuiltRows(rows), (std::vector<BuiltRow>{{0, -2, 6}, {2, 1, 3}, {2, 1, 3}}));

  // All labels first, then the drop-downs, each inserted from the top at position 0.
  const auto firstDropDown = std::find(page.calls.begin(), page.calls.end(), "CreateDropDown 4353");
  EXPECT_EQ(std::count_if(page.calls.begin(), firstDropDown, [](const std::string& c) { return c.starts_with("CreateLabel"); }), 3);
  EXPECT_EQ(*std::find_if(page.calls.begin(), page.calls.end(), [](const std::string& c) { return c.starts_with("ComboInsert"); }),
            "ComboInsert 4353 0 3");
  EXPECT_TRUE(mainWindow.messages.empty());
}

TEST_F(SettingsPageTest, BuildsAtMostThirtyRowsAndNoneThatIsNotInTheTables) {
  // Both lists claim 45 rows, but only the first 30 get a label and a drop-down, with ids 4353 to
  // 4382.
  Bytes list0{45}, list1{45};
  for (std::uint8_t i = 0; i < 45; ++i) {
    list0.push_back(i);
    list1.push_back(0);
  }
  RowLists(list0, list1);
  Build();  // neither table was read

  ASSERT_EQ(page.combos.size(), 30u);
  EXPECT_EQ(page.combos.begin()->first, 4353);
  EXPECT_EQ(page.combos.rbegin()->first, 4382);
  // Without tables no row has a range. The drop-downs stay empty with no selection, and no option
  // text is requested even though row list 1 names base 0.
  for (const auto& [id, combo] : page.combos) {
    EXPECT_TRUE(combo.items.empty()) << id;
    EXPECT_EQ(combo.selection, -1) << id;
  }
  EXPECT_EQ(page.labels.size(), 30u);
  const std::vector<std::string> requests = printer.FramesSent();
  EXPECT_EQ(requests.size(), 3u + 30u) << "only the row lists and the item names of rows 0 to 29";
  // The last request is the item name of row 29, 0x1D.
  EXPECT_EQ(requests.back(), "UsbPrinterGetCmd 17 03 1D");
  EXPECT_EQ(rows.size(), 30u);
}

TEST_F(SettingsPageTest, EveryPixelFigureFollowsThePagesDpi) {
  EXPECT_TRUE(app::ScaledRowLayout(96) == app::ROW_LAYOUT);
  RowLists({2, 0, 0}, {2, 0xFF, 0xFF});
  cache.edsTable = std::vector<EdsRecord>{{1, 0, 0}};
  cache.pntParams = std::vector<std::int32_t>{0};
  struct Case {
    int dpi;
    int firstTop, spacing, rowHeight, labelRight, dropDownLeft, dropDownRight, droppedHeight, itemHeight, fontHeight;
  };
  // At 120 DPI: spacing 31.25, row height 112.5, label right 187.5, dropped height 62.5 and
  // font 17.5 round to the nearest pixel, halves away from zero.
  for (const Case& c : {Case{120, 12, 31, 113, 188, 200, 325, 63, 25, 18},
                        Case{192, 20, 50, 180, 300, 320, 520, 100, 40, 28}}) {
    // Each DPI gets a fresh page recording and a fresh build from the same port and cache. At 192
    // DPI every figure is exactly double its 96-DPI value.
    testing_support::RecordingWindowOps scaledPage;
    scaledPage.dpi = c.dpi;
    const std::optional<std::vector<settings::SettingsRow>> built = settings::BuildSettingsRows(port, cache);
    ASSERT_TRUE(built.has_value());
    app::DrawSettingsRows(scaledPage, *built);
    ASSERT_EQ(scaledPage.labels.size(), 2u) << c.dpi;
    for (int i = 0; i < 2; ++i) {
      // Row tops step by the rounded spacing from the rounded first top rather than being scaled
      // one by one. At 120 DPI the second row is at 12 + 31 = 43, not the rounded 35 × 1.25 =
      // 43.75.
      const int top = c.firstTop + c.spacing * i;
      EXPECT_EQ(scaledPage.labels[i].rect, (ui::Rect{0, top, c.labelRight, top + c.rowHeight})) << c.dpi << " row " << i;
      EXPECT_EQ(scaledPage.labels[i].font.height, c.fontHeight) << c.dpi;
      const auto& combo = scaledPage.combos.at(4353 + i);
      EXPECT_EQ(combo.rect, (ui::Rect{c.dropDownLeft, top, c.dropDownRight, top + c.rowHeight})) << c.dpi << " row " << i;
      EXPECT_EQ(combo.droppedHeight, c.droppedHeight) << c.dpi;
      EXPECT_EQ(combo.itemHeight, c.itemHeight) << c.dpi;
    }
  }
}

TEST_F(SettingsPageTest, EmptyRowListsBuildNothing) {
  // A row count of 0 and an empty second list give no rows. Only the start command and the two row
  // lists are sent.
  RowLists({0}, {});
  cache.edsTable = std::vector<EdsRecord>{{3, 0, 0}};
  cache.pntParams = std::vector<std::int32_t>{1};
  Build();
  EXPECT_EQ(printer.FramesSent().size(), 3u);
  EXPECT_TRUE(page.labels.empty());
  EXPECT_TRUE(page.combos.empty());
  EXPECT_TRUE(rows.empty());
}

TEST_F(SettingsPageTest, TextsThatDoNotComeBackLeaveTheLabelBareAndTheChoicesAsNumbers) {
  RowLists({1, 0}, {1, 5});
  cache.edsTable = std::vector<EdsRecord>{{2, 0, 0}};
  cache.pntParams = std::vector<std::int32_t>{1};
  testing_support::VanishingLoader vanishing(printer.Loader(), 3);  // the start command and both row lists
  printer_link::PortLibrary port(vanishing, prompts);
  Build(port);

  // The item name and all three option texts fail to load, and each failure shows the
  // missing-library message once. The label falls back to a bare colon and the choices to the
  // numbers 0 to 2.
  ASSERT_EQ(page.labels.size(), 1u);
  EXPECT_EQ(page.labels[0].text, u":");
  EXPECT_EQ(page.combos.at(4353).items, (std::vector<std::u16string>{u"0", u"1", u"2"}));
  EXPECT_EQ(page.combos.at(4353).selection, 1);
  EXPECT_EQ(mainWindow.calls, std::vector<std::string>(4, kMissing)) << "one item name and three option texts";
}

TEST_F(SettingsPageTest, WholeRangeRowsAreCutToTheirLimit) {
  RowLists({2, 0, 1}, {2, 5, 0xFF});
  // Both parameters span the whole 32-bit range. Row 0 uses option texts from base 5, and row 1
  // shows numbers.
  cache.edsTable = std::vector<EdsRecord>{{kInt32Max, kInt32Min, 0}, {kInt32Max, kInt32Min, 0}};
  cache.pntParams = std::vector<std::int32_t>{-1, kInt32Max};
  Build();

  // Row 0 is cut to 256 option texts, one request each. Its default 0, shown because the stored
  // value is −1, lands at index 128.
  EXPECT_EQ(FramesOf("UsbPrinterGetCmd 17 01").size(), 256u);
  const auto& texts = page.combos.at(4353);
  EXPECT_EQ(texts.items.size(), 256u);
  EXPECT_EQ(texts.selection, 128);
  const auto& numbers = page.combos.at(4354);
  // Row 1 is cut to 1024 numbers. Its value sits at the top of the range, so the list ends at
  // 2147483647, starts 1023 below it and selects the last item.
  ASSERT_EQ(numbers.items.size(), 1024u);
  EXPECT_EQ(numbers.items.back(), u"2147483647");
  EXPECT_EQ(numbers.items.front(), u"2147482624");
  EXPECT_EQ(numbers.selection, 1023);
}

class SaveTest : public SettingsPageTest {
 protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    // Row 0 shows parameter 4 as numbers 0..10; row 1 parameter 2, which is at its default.
    RowLists({2, 4, 2}, {2, 0xFF, 0xFF});
    // There are five parameters, each running from 0 to 10 with default 3. Row 0 starts on
    // parameter 4's stored 9.
    cache.edsTable = std::vector<EdsRecord>(5, EdsRecord{10, 0, 3});
    cache.pntParams = std::vector<std::int32_t>{7, 1, -1, 3, 9};
    Build();
    // The build's requests and page calls are cleared so each test sees only what Save does.
    printer.calls.clear();
    page.calls.clear();
  }
};

TEST_F(SaveTest, UnchangedRowsSendNothingAndKeepTheWindowOpen) {
  Save();
  EXPECT_TRUE(printer.calls.empty());
  // Save disables button 1002 for its duration and re-enables it, and it reads each row's
  // selection even when nothing changed.
  EXPECT_EQ(mainWindow.calls, (std::vector<std::string>{"Enable 1002 0", "Enable 1002 1"}));
  EXPECT_EQ(page.calls, (std::vector<std::string>{"ComboGetCurSel 4353", "ComboGetCurSel 4354"}));
  EXPECT_EQ(*cache.pntParams, (std::vector<std::int32_t>{7, 1, -1, 3, 9}));
}

TEST_F(SaveTest, NoRowsBuiltOnlyTogglesTheButton) {
  rows.clear();
  // With no rows built there is nothing to read or send, so only the button is toggled.
  Save();
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_EQ(mainWindow.calls, (std::vector<std::string>{"Enable 1002 0", "Enable 1002 1"}));
}

// Each case gives whether the library loads, the open result, the frames expected, the main
// window's calls in order, and the parameter block left in the cache.
struct SaveCase {
  const char* name;
  bool present;
  std::uint8_t openResult;
  std::vector<std::string> requests;
  std::vector<std::string> windowCalls;
  std::vector<std::int32_t> stored;
};

class ChangedSaveTest : public SaveTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(ChangedSaveTest, SendsTheWholeBlockAndClosesOnlyWhenItReachedThePrinter) {
  const SaveCase& c = GetParam();
  // Selection 5 on row 0 is the lower bound 0 plus 5, which changes parameter 4 from 9 to 5.
  page.combos.at(4353).selection = 5;
  printer.present = c.present;
  printer.openResult = c.openResult;
  Save();
  EXPECT_EQ(printer.FramesSent(), c.requests);
  EXPECT_EQ(mainWindow.calls, c.windowCalls);
  // The -1 of the unchanged row stays; nothing is stored when nothing could be sent.
  EXPECT_EQ(*cache.pntParams, c.stored);
  // The person's choice stays on screen either way.
  EXPECT_EQ(page.combos.at(4353).selection, 5);
}

// The written block holds all five stored values as little-endian 32-bit numbers (7, 1, −1, 3, 5),
// unchanged rows included. A missing library shows its message while the button is still disabled;
// a refused open sends nothing. Either failure ends with the not-saved notice and leaves the
// window open.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedSaveTest,
    testing::Values(
        SaveCase{"Sent", true, 1,
                 {"UsbPrinterSetCmd 18 01 00 08 09 0A 0B 0C",
                  "PrinterWriteUsb 07 00 00 00 01 00 00 00 FF FF FF FF 03 00 00 00 05 00 00 00"},
                 {"Enable 1002 0", "Enable 1002 1", kNotice, "CloseWithOk"},
                 {7, 1, -1, 3, 5}},
        SaveCase{"PortRefused", true, 0, {}, {"Enable 1002 0", "Enable 1002 1", kNotSaved}, {7, 1, -1, 3, 9}},
        SaveCase{"LibraryMissing", false, 1, {}, {"Enable 1002 0", kMissing, "Enable 1002 1", kNotSaved},
                 {7, 1, -1, 3, 9}}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Each case gives the answer to the yes/no question, the library's presence, the open result, the
// frames expected and the main window's calls in order.
struct RestoreCase {
  const char* name;
  ui::Answer answer;
  bool present;
  std::uint8_t openResult;
  std::vector<std::string> requests;
  std::vector<std::string> windowCalls;
};

class RestoreTest : public SettingsPageTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, AsksThenSendsTheCommandAndCloses) {
  const RestoreCase& c = GetParam();
  mainWindow.answers.push_back(c.answer);
  printer.present = c.present;
  printer.openResult = c.openResult;
  Restore();
  EXPECT_EQ(printer.FramesSent(), c.requests);
  EXPECT_EQ(mainWindow.calls, c.windowCalls);
  // In every case the first message is the confirmation: an owned yes/no box with no icon, not
  // application-modal.
  const testing_support::MessageRecord& question = mainWindow.messages.at(0);
  EXPECT_EQ(question.caption, u"恢复出厂默认值提示!");
  EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
  EXPECT_EQ(question.icon, ui::Icon::None);
  EXPECT_FALSE(question.application);
}

const std::string kQuestion = "OwnedMessage 请确认是否恢复出厂默认值!";

// No sends nothing and keeps the window open. Only Yes with the library present and an open result
// of 1 sends the restore command and closes. Failures after Yes end with the not-restored notice,
// and a missing library's message comes before the button is re-enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreTest,
    testing::Values(RestoreCase{"No", ui::Answer::No, true, 1, {}, {"Enable 1003 0", kQuestion, "Enable 1003 1"}},
                    RestoreCase{"Yes", ui::Answer::Yes, true, 1, {"UsbPrinterSetCmd 18 01 01 08 09 0A 0B 0C"},
                                {"Enable 1003 0", kQuestion, "Enable 1003 1", kNotice, "CloseWithOk"}},
                    RestoreCase{"YesPortRefused", ui::Answer::Yes, true, 0, {},
                                {"Enable 1003 0", kQuestion, "Enable 1003 1", kNotRestored}},
                    RestoreCase{"YesLibraryMissing", ui::Answer::Yes, false, 1, {},
                                {"Enable 1003 0", kQuestion, kMissing, "Enable 1003 1", kNotRestored}}),
    [](const testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

}  // namespace
