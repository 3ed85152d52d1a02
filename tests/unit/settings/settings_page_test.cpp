// The settings rows as values, and what Save and Restore defaults send, return and tell. How
// the window draws the rows and answers the prompts is tested with the window.
#include "settings/settings_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/recording_prompts.h"

namespace {

using printer_link::QUERY_ITEM_NAME;
using printer_link::QUERY_OPTION_TEXT;
using printer_link::QUERY_ROW_LIST;
using printerdata::EdsRecord;
using settings::BuiltRow;
using settings::SettingChoice;
using testing_support::Ascii;

// Log entries are a prompt kind and its text; this notice follows a send, and the two below follow
// a Save or a Restore defaults that could not reach the printer.
const std::string kNotice = "SettingsChanged 成功修改打印机设置,程序自动关闭!";
const std::string kNotSaved = "PrinterUnreachable 未能连接打印机,设置未保存!";
const std::string kNotRestored = "PrinterUnreachable 未能连接打印机,未恢复默认值!";

// Three rows over a fake printer whose answers are set per query; the cache's tables decide each
// row's bounds and shown value.
class SettingsRowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Row 0: parameter 0 at its default, as option texts 4..6. Row 1: parameter 1 as numbers,
    // its default outside its bounds. Row 2: parameter 5, which has no record.
    printer.Answer(QUERY_ROW_LIST(0), {3, 0, 1, 5});
    printer.Answer(QUERY_ROW_LIST(1), {3, 4, 0xFF, 0xFF});
    // Item names are answered by row index, not by parameter.
    printer.Answer(QUERY_ITEM_NAME(0), Ascii("Toner save"));
    printer.Answer(QUERY_ITEM_NAME(1), Ascii("Density"));
    printer.Answer(QUERY_ITEM_NAME(2), Ascii("Spare"));
    printer.Answer(QUERY_OPTION_TEXT(4), Ascii("Off"));
    printer.Answer(QUERY_OPTION_TEXT(5), Ascii("Mid"));
    printer.Answer(QUERY_OPTION_TEXT(6), Ascii("High"));
    // Records are {upper, lower, default}: parameter 0 is 0..2 with default 1, parameter 1 is 3..5
    // with default 9, outside its bounds.
    cache.edsTable = std::vector<EdsRecord>{{2, 0, 1}, {5, 3, 9}};
    // Both values are -1, so each row shows its record's default: row 0 selects Mid, value 1, and
    // row 1 selects nothing since 9 is not among 3..5.
    cache.pntParams = std::vector<std::int32_t>{-1, -1};
  }

  // Members start in declaration order: prompts needs the printer and the port needs both, so this
  // order must stay.
  testing_support::FakePrinter printer;
  testing_support::RecordingPrompts prompts{&printer};
  printer_link::PortLibrary port{printer.Loader(), prompts};
  printerdata::PrinterCache cache;
};

// Every frame of the build, in order: the option texts of a row are asked from the top down.
const std::vector<std::string> kBuildFrames = {
    "UsbPrinterSetCmd 18 00 03 03 04 05 06 07", "UsbPrinterGetCmd 17 02 00", "UsbPrinterGetCmd 17 02 01",
    "UsbPrinterGetCmd 17 03 00",                "UsbPrinterGetCmd 17 03 01", "UsbPrinterGetCmd 17 03 02",
    "UsbPrinterGetCmd 17 01 06",                "UsbPrinterGetCmd 17 01 05", "UsbPrinterGetCmd 17 01 04",
};

TEST_F(SettingsRowsTest, EachRowHoldsItsNameChoicesAndShownValue) {
  const std::optional<std::vector<settings::SettingsRow>> rows = settings::BuildSettingsRows(port, cache);

  struct Expected {
    std::optional<std::u16string> name;
    std::u16string label;
    BuiltRow built;
    std::vector<SettingChoice> choices;
    std::optional<int> selection;
  };
  // Built is parameter, first value, count: row 1 counts three values from 3, and row 2, with no
  // record, has none.
  const Expected expected[] = {
      {u"Toner save", u"Toner save:", {0, 0, 3}, {{0, u"Off"}, {1, u"Mid"}, {2, u"High"}}, 1},
      {u"Density", u"Density:", {1, 3, 3}, {{3, u"3"}, {4, u"4"}, {5, u"5"}}, std::nullopt},
      {u"Spare", u"Spare:", {5, 0, 0}, {}, std::nullopt},
  };
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), std::size(expected));
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const settings::SettingsRow& row = (*rows)[i];
    EXPECT_EQ(row.name, expected[i].name) << "row " << i;
    EXPECT_EQ(row.label, expected[i].label) << "row " << i;
    EXPECT_EQ(row.built, expected[i].built) << "row " << i;
    EXPECT_EQ(row.choices, expected[i].choices) << "row " << i;
    EXPECT_EQ(row.selection, expected[i].selection) << "row " << i;
  }
  // The exact list shows nothing is asked twice and row 1, shown as plain numbers, asks no option
  // texts.
  EXPECT_EQ(printer.FramesSent(), kBuildFrames);
  // Every load of the library is released.
  EXPECT_EQ(printer.loads, printer.releases);
  // Progress before each step and each row; none while the library is held.
  EXPECT_EQ(prompts.entries, (std::vector<std::string>{
                                 "StartupReached RowLists 0/0", "StartupReached ItemNames 0/3",
                                 "StartupReached ItemNames 1/3", "StartupReached ItemNames 2/3",
                                 "StartupReached OptionTexts 0/3", "StartupReached OptionTexts 1/3",
                                 "StartupReached OptionTexts 2/3"}));
}

TEST_F(SettingsRowsTest, ANameThatDidNotComeBackIsNoneAndATextItsNumber) {
  testing_support::VanishingLoader vanishing(printer.Loader(), 5);  // gone from row 2's name on
  printer_link::PortLibrary goingPort(vanishing, prompts);
  const std::optional<std::vector<settings::SettingsRow>> rows = settings::BuildSettingsRows(goingPort, cache);

  // Losing the library mid-build still yields all three rows.
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[2].name, std::nullopt);
  // A missing name leaves the label as the bare colon.
  EXPECT_EQ((*rows)[2].label, u":");
  // Row 0's option texts were not read, so each choice shows its value as a number; the selection
  // is still the default, 1.
  EXPECT_EQ((*rows)[0].choices, (std::vector<SettingChoice>{{0, u"0"}, {1, u"1"}, {2, u"2"}}));
  EXPECT_EQ((*rows)[0].selection, 1);
  // Each read that found no library was told where it was reached; start-up went on.
  EXPECT_EQ(prompts.entries, (std::vector<std::string>{
                                 "StartupReached RowLists 0/0", "StartupReached ItemNames 0/3",
                                 "StartupReached ItemNames 1/3", "StartupReached ItemNames 2/3", "LibraryMissing ",
                                 "StartupReached OptionTexts 0/3", "LibraryMissing ", "LibraryMissing ",
                                 "LibraryMissing ", "StartupReached OptionTexts 1/3",
                                 "StartupReached OptionTexts 2/3"}));
}

struct StopCase {
  int stopAfter;             // progress calls answered yes before the one answered no
  std::string refused;       // that one
  std::size_t framesBefore;  // frames of kBuildFrames sent before it
};

// Runs the row fixture once per stop point.
class StoppedBuildTest : public SettingsRowsTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedBuildTest, BuildsNoRowsAndSendsNothingMore) {
  const StopCase& c = GetParam();
  prompts.stopAfter = c.stopAfter;
  // Answering no at any progress call builds no rows.
  EXPECT_EQ(settings::BuildSettingsRows(port, cache), std::nullopt);
  EXPECT_EQ(printer.FramesSent(),
            std::vector<std::string>(kBuildFrames.begin(), kBuildFrames.begin() + static_cast<std::ptrdiff_t>(c.framesBefore)));
  // Progress calls are the yes answers plus the one answered no; none follow it.
  ASSERT_EQ(prompts.entries.size(), static_cast<std::size_t>(c.stopAfter) + 1);
  EXPECT_EQ(prompts.entries.back(), "StartupReached " + c.refused);
  // The library is released even when the build stops.
  EXPECT_EQ(printer.loads, printer.releases);
}

// Frame counts follow kBuildFrames: three for the row lists, one per item name, then three texts
// for row 0.
INSTANTIATE_TEST_SUITE_P(Cases, StoppedBuildTest,
                         testing::Values(StopCase{0, "RowLists 0/0", 0}, StopCase{1, "ItemNames 0/3", 3},
                                         StopCase{3, "ItemNames 2/3", 5}, StopCase{4, "OptionTexts 0/3", 6},
                                         // row 0 asked its three texts; row 1, plain numbers, asks none
                                         StopCase{5, "OptionTexts 1/3", 9}, StopCase{6, "OptionTexts 2/3", 9}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                           // Test names allow only letters, digits and underscores, so "ItemNames
                           // 0/3" becomes ItemNames0of3.
                           std::string name;
                           for (const char ch : info.param.refused) {
                             if (ch == '/') name += "of";
                             else if (ch != ' ') name += ch;
                           }
                           return name;
                         });

// The fake printer and the prompts write to one log, so each test sees their order; log is
// declared first because both keep its address.
class SaveRestoreTest : public testing::Test {
 protected:
  void SetUp() override { printer.log = &log; }

  std::vector<std::string> log;
  testing_support::FakePrinter printer;
  testing_support::RecordingPrompts prompts{&printer, &log};
  printer_link::PortLibrary port{printer.Loader(), prompts};
};

struct SaveCase {
  const char* name;
  // Indexes into each row's values, which here equal the values since both rows start at 0.
  std::vector<int> selections;
  bool present;
  std::uint8_t openResult;
  settings::SaveOutcome outcome;
  std::vector<std::int32_t> stored;
  std::vector<std::string> log;  // prompts and the library's entry points, interleaved
};

class SaveOutcomeTest : public SaveRestoreTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveOutcomeTest, ToldAroundTheSendAndNoticedAfterIt) {
  const SaveCase& c = GetParam();
  printerdata::PrinterCache cache;
  // Three records of 0..10 with default 3.
  cache.edsTable = std::vector<EdsRecord>(3, EdsRecord{10, 0, 3});
  cache.pntParams = std::vector<std::int32_t>{7, 1, -1};
  // Parameter 0 and parameter 2, at its default, both as 0..10.
  const BuiltRow rows[] = {{0, 0, 11}, {2, 0, 11}};
  printer.present = c.present;
  printer.openResult = c.openResult;
  EXPECT_EQ(settings::SaveSettings(port, cache, rows, c.selections), c.outcome);
  // The cache takes the new values only when the block was sent.
  EXPECT_EQ(*cache.pntParams, c.stored);
  EXPECT_EQ(log, c.log);
}

// Selecting 7 and 3 matches parameter 0's 7 and parameter 2's default 3, so nothing is sent; 7 and
// 4 stores 4 for parameter 2 while parameter 1, in no row, keeps 1. The command is made
// unavailable before and available again after, whatever the outcome, and the notice follows only
// a send.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOutcomeTest,
    testing::Values(
        SaveCase{"Unchanged", {7, 3}, true, 1, settings::SaveOutcome::Unchanged, {7, 1, -1},
                 {"CommandAvailable SaveSettings 0", "CommandAvailable SaveSettings 1"}},
        // A row without a selection keeps its value, as one whose drop-down holds none.
        SaveCase{"SelectionsMissing", {}, true, 1, settings::SaveOutcome::Unchanged, {7, 1, -1},
                 {"CommandAvailable SaveSettings 0", "CommandAvailable SaveSettings 1"}},
        SaveCase{"Sent", {7, 4}, true, 1, settings::SaveOutcome::Sent, {7, 1, 4},
                 {"CommandAvailable SaveSettings 0", "OpenUSBPort", "UsbPrinterSetCmd", "PrinterWriteUsb",
                  "CommandAvailable SaveSettings 1", kNotice}},
        // Nothing went out: no notice, the values stay as the printer holds them, and the person
        // is told after the library's own message.
        SaveCase{"LibraryMissing", {2}, false, 1, settings::SaveOutcome::NotSent, {7, 1, -1},
                 {"CommandAvailable SaveSettings 0", "LibraryMissing ", "CommandAvailable SaveSettings 1", kNotSaved}},
        SaveCase{"PortRefused", {7, 4}, true, 0, settings::SaveOutcome::NotSent, {7, 1, -1},
                 {"CommandAvailable SaveSettings 0", "OpenUSBPort", "CommandAvailable SaveSettings 1", kNotSaved}}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Unplugged, then plugged in again: the second Save sends exactly the block the first one
// would have sent.
TEST_F(SaveRestoreTest, ASaveThatCouldNotSendSendsTheSameBlockWhenRetried) {
  // Each save gets a fresh cache, so the block depends only on the tables and the selections.
  const auto makeCache = [] {
    printerdata::PrinterCache cache;
    cache.edsTable = std::vector<EdsRecord>(3, EdsRecord{10, 0, 3});
    cache.pntParams = std::vector<std::int32_t>{7, 1, -1};
    return cache;
  };
  const BuiltRow rows[] = {{0, 0, 11}, {2, 0, 11}};
  const std::vector<int> selections{2, 4};

  printerdata::PrinterCache reached = makeCache();
  ASSERT_EQ(settings::SaveSettings(port, reached, rows, selections), settings::SaveOutcome::Sent);
  // The block written by a save that reached the printer.
  const testing_support::Bytes firstBlock = printer.calls.back().data;
  printer.calls.clear();

  printerdata::PrinterCache cache = makeCache();
  // Unplugged, then plugged in but refusing the port: neither sends a frame.
  for (const bool present : {false, true}) {
    printer.present = present;
    printer.openResult = 0;
    EXPECT_EQ(settings::SaveSettings(port, cache, rows, selections), settings::SaveOutcome::NotSent);
  }
  EXPECT_EQ(printer.FramesSent(), std::vector<std::string>{});
  printer.openResult = 1;
  EXPECT_EQ(settings::SaveSettings(port, cache, rows, selections), settings::SaveOutcome::Sent);
  // Sending ends with the write of the block.
  ASSERT_EQ(printer.calls.back().entryPoint, "PrinterWriteUsb");
  EXPECT_EQ(printer.calls.back().data, firstBlock);
  // After the retried send, the cache holds what the first save stored.
  EXPECT_EQ(*cache.pntParams, *reached.pntParams);
}

struct RestoreCase {
  const char* name;
  bool yes;
  bool present;
  std::uint8_t openResult;
  settings::RestoreOutcome outcome;
  std::vector<std::string> log;
};

class RestoreOutcomeTest : public SaveRestoreTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreOutcomeTest, AsksFirstAndSendsOnlyOnYes) {
  const RestoreCase& c = GetParam();
  // The recording prompts answer the confirmation with this value.
  prompts.confirmations.push_back(c.yes);
  printer.present = c.present;
  printer.openResult = c.openResult;
  EXPECT_EQ(settings::RestoreDefaults(port), c.outcome);
  EXPECT_EQ(log, c.log);
  // Frames go out only when the defaults were sent.
  EXPECT_EQ(printer.FramesSent(), c.outcome == settings::RestoreOutcome::Sent
                                      ? std::vector<std::string>{"UsbPrinterSetCmd 18 01 01 08 09 0A 0B 0C"}
                                      : std::vector<std::string>{});
}

// Asked before the port is opened, so No reaches no entry point of the library.
const std::string kQuestion = "ConfirmRestoreDefaults 请确认是否恢复出厂默认值!";

// No declines without touching the port; Yes follows Save's order, with its own failure message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreOutcomeTest,
    testing::Values(RestoreCase{"No", false, true, 1, settings::RestoreOutcome::Declined,
                                {"CommandAvailable RestoreDefaults 0", kQuestion, "CommandAvailable RestoreDefaults 1"}},
                    RestoreCase{"Yes", true, true, 1, settings::RestoreOutcome::Sent,
                                {"CommandAvailable RestoreDefaults 0", kQuestion, "OpenUSBPort", "UsbPrinterSetCmd",
                                 "CommandAvailable RestoreDefaults 1", kNotice}},
                    RestoreCase{"LibraryMissing", true, false, 1, settings::RestoreOutcome::NotSent,
                                {"CommandAvailable RestoreDefaults 0", kQuestion, "LibraryMissing ",
                                 "CommandAvailable RestoreDefaults 1", kNotRestored}},
                    RestoreCase{"PortRefused", true, true, 0, settings::RestoreOutcome::NotSent,
                                {"CommandAvailable RestoreDefaults 0", kQuestion, "OpenUSBPort",
                                 "CommandAvailable RestoreDefaults 1", kNotRestored}}),
    [](const testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

}  // namespace
