/*
 * Checks how a settings row is built from the cache. SettingsRowCount reads the lists' count as
 * unsigned and caps it at 30 and at both lists' lengths. BuildRowModel takes the parameter number
 * from list 0 and the option-text base from list 1, then looks up that parameter's record and
 * value. The row offers a window of consecutive values inside the record's bounds, at most 1024
 * numbers or 256 option texts, placed around the shown value. It preselects that value when the
 * window holds it.
 */
#include "settings/row_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/bytes.h"

namespace {

using printerdata::EdsRecord;
using printerdata::PrinterCache;
using testing_support::kInt32Max;
using testing_support::kInt32Min;

struct CountCase {
  std::int32_t rowCount;
  std::size_t list0;
  std::size_t list1;
  std::size_t rows;
};

class SettingsRowCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(SettingsRowCountTest, IsTheReportedCountCutToThirtyAndToBothLists) {
  const CountCase& c = GetParam();
  printerdata::RowLists lists;
  lists.rowCount = c.rowCount;
  lists.edsIndex.assign(c.list0, 0);
  lists.optionBase.assign(c.list1, 0);
  // For example, -127 read unsigned is over four billion, so the cap of 30 applies; -1 is just as
  // large, but two-entry lists allow only 2.
  EXPECT_EQ(settings::SettingsRowCount(lists), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRowCountTest,
                         testing::Values(CountCase{45, 45, 45, 30}, CountCase{3, 3, 3, 3}, CountCase{0, 5, 5, 0},
                                         // a negative count read unsigned is a large one
                                         CountCase{-127, 40, 40, 30}, CountCase{-1, 2, 2, 2},
                                         // rows that a list does not describe are not built
                                         CountCase{10, 4, 10, 4}, CountCase{10, 10, 7, 7}, CountCase{10, 0, 0, 0}));

// One row, row 0, showing parameter 0 with the given record and value.
PrinterCache OneRow(std::uint8_t b, EdsRecord record, std::int32_t value) {
  PrinterCache cache;
  // b is stored in the signed list, so 0xFF arrives as -1.
  cache.rowLists = {1, {0}, {static_cast<std::int8_t>(b)}};
  cache.edsTable = std::vector<EdsRecord>{record};
  cache.pntParams = std::vector<std::int32_t>{value};
  return cache;
}

struct ModelCase {
  const char* name;
  std::uint8_t b;
  EdsRecord record;  // upper, lower, default
  std::int32_t value;
  // shown is the value, or the record's default for -1. first and count describe the offered
  // window, and selection is shown minus first when the window holds it.
  std::int32_t shown;
  std::int32_t first;
  std::uint32_t count;
  std::optional<int> selection;
};

class RowModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(RowModelTest, OffersTheRangeAndPreselectsTheShownValue) {
  const ModelCase& c = GetParam();
  const settings::RowModel row = settings::BuildRowModel(OneRow(c.b, c.record, c.value), 0);
  EXPECT_TRUE(row.hasParameter);
  EXPECT_EQ(row.b, c.b);
  EXPECT_EQ(row.lowerBound, c.record.lowerBound);
  EXPECT_EQ(row.upperBound, c.record.upperBound);
  EXPECT_EQ(row.currentValue, c.value);
  EXPECT_EQ(row.shownValue, c.shown);
  EXPECT_EQ(row.firstValue, c.first);
  EXPECT_EQ(row.choiceCount, c.count);
  EXPECT_EQ(row.selection, c.selection);
  // Whatever the window, every offered value lies within the bounds.
  if (row.choiceCount > 0) {
    EXPECT_GE(row.ChoiceValue(0), c.record.lowerBound);
    EXPECT_LE(row.ChoiceValue(row.choiceCount - 1), c.record.upperBound);
  }
}

// A number row (b 0xFF) caps the window at 1024 values and an option-text row at 256. The window
// starts at shown minus half the cap, kept inside the bounds, so WideRangeDefault gives 1500 - 512
// = 988 and selection 512. A shown value outside the bounds pins the window to the nearer edge and
// selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowModelTest,
    testing::Values(
        ModelCase{"Numbers", 0xFF, {3, -2, 0}, 1, 1, -2, 6, 3},
        ModelCase{"OptionTexts", 5, {3, 1, 2}, 3, 3, 1, 3, 2},
        ModelCase{"DefaultForMinusOne", 0xFF, {5, 0, 2}, -1, 2, 0, 6, 2},
        ModelCase{"DefaultOutsideBounds", 0xFF, {5, 0, 9}, -1, 9, 0, 6, std::nullopt},
        ModelCase{"ValueBelowBounds", 0xFF, {5, 1, 1}, 0, 0, 1, 5, std::nullopt},
        ModelCase{"UpperBelowLower", 0xFF, {1, 3, 2}, 2, 2, 3, 0, std::nullopt},
        ModelCase{"SingleValue", 7, {4, 4, 4}, 4, 4, 4, 1, 0},
        ModelCase{"NumbersAtTheLimit", 0xFF, {1024, 1, 1}, 1024, 1024, 1, 1024, 1023},
        ModelCase{"OptionTextsAtTheLimit", 0, {255, 0, 0}, 255, 255, 0, 256, 255},
        // Wider than the limit: a window of the limit's size around the shown value.
        ModelCase{"WholeRangeOfTexts", 5, {kInt32Max, kInt32Min, 0}, 0, 0, -128, 256, 128},
        ModelCase{"WholeRangeOfNumbersAtTop", 0xFF, {kInt32Max, kInt32Min, 0}, kInt32Max, kInt32Max, kInt32Max - 1023, 1024, 1023},
        ModelCase{"WholeRangeOfNumbersAtBottom", 0xFF, {kInt32Max, kInt32Min, 0}, kInt32Min, kInt32Min, kInt32Min, 1024, 0},
        ModelCase{"WideRangeShownBelowIt", 0xFF, {1000000, 0, 0}, -5, -5, 0, 1024, std::nullopt},
        ModelCase{"WideRangeShownAboveIt", 0xFF, {1000000, 0, 0}, kInt32Max, kInt32Max, 1000000 - 1023, 1024, std::nullopt},
        ModelCase{"WideRangeDefault", 0xFF, {3000, 0, 1500}, -1, 1500, 1500 - 512, 1024, 512}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

TEST(RowModel, TakesTheParameterFromListZeroAndReadsItsOwnRecordAndValue) {
  PrinterCache cache;
  // Row 3 shows parameter 17; entry 0xFF of list 1 arrives sign-extended.
  cache.rowLists = {4, {0, 1, 2, 17}, {0, 0, 0, -1}};
  std::vector<EdsRecord> records(18, EdsRecord{1, 0, 0});
  records[17] = {9, 2, 5};
  std::vector<std::int32_t> values(18, 0);
  values[17] = 8;
  values[3] = 3;
  cache.edsTable = records;
  cache.pntParams = values;

  // Row 3 reads parameter 17, so values[3] = 3 must not be used; 8 minus the lower bound 2 gives
  // selection 6.
  const settings::RowModel row = settings::BuildRowModel(cache, 3);
  EXPECT_EQ(row.k, 17);
  EXPECT_EQ(row.b, settings::NO_OPTION_TEXT);
  EXPECT_FALSE(row.UsesOptionTexts());
  EXPECT_EQ(row.lowerBound, 2);
  EXPECT_EQ(row.upperBound, 9);
  EXPECT_EQ(row.currentValue, 8);
  EXPECT_EQ(row.selection, 6);
}

TEST(RowModel, TwoRowsOnOneParameterBothShowItsValue) {
  PrinterCache cache = OneRow(0xFF, {10, 0, 0}, 7);
  // Row 0 is a number row and row 1 an option-text row, yet both show parameter 0's value 7.
  cache.rowLists = {2, {0, 0}, {-1, 3}};
  for (std::size_t i : {0u, 1u}) {
    const settings::RowModel row = settings::BuildRowModel(cache, i);
    EXPECT_EQ(row.k, 0);
    EXPECT_EQ(row.selection, 7) << "row " << i;
  }
}

TEST(RowModel, RowWithoutRecordOrValueOffersNothing) {
  struct Case {
    const char* name;
    std::optional<std::vector<EdsRecord>> table;
    std::optional<std::vector<std::int32_t>> values;
  };
  const std::vector<EdsRecord> oneRecord{{5, 0, 0}};
  const Case cases[] = {
      {"no table", std::nullopt, std::vector<std::int32_t>(300, 1)},
      {"no values", std::vector<EdsRecord>(300, {5, 0, 0}), std::nullopt},
      {"record beyond the table", oneRecord, std::vector<std::int32_t>(300, 1)},
      {"value beyond the values", std::vector<EdsRecord>(300, {5, 0, 0}), std::vector<std::int32_t>{1}},
  };
  for (const Case& c : cases) {
    PrinterCache cache;
    cache.rowLists = {1, {-1}, {-1}};  // parameter 255
    cache.edsTable = c.table;
    cache.pntParams = c.values;
    const settings::RowModel row = settings::BuildRowModel(cache, 0);
    EXPECT_EQ(row.k, 255) << c.name;
    // Any missing piece, including a record or value index past the end of its table, leaves the
    // row without a parameter and without choices.
    EXPECT_FALSE(row.hasParameter) << c.name;
    EXPECT_EQ(row.choiceCount, 0u) << c.name;
    EXPECT_EQ(row.selection, std::nullopt) << c.name;
  }
}

TEST(RowModel, OptionTextNumberKeepsTheLowEightBitsOfBasePlusValue) {
  // The sum is cut to 8 bits: 250 + 10 = 260 keeps 4, and 5 - 6 = -1 keeps 0xFF.
  EXPECT_EQ(settings::OptionTextNumber(5, 1), 6);
  EXPECT_EQ(settings::OptionTextNumber(250, 10), 4);
  EXPECT_EQ(settings::OptionTextNumber(5, -6), 0xFF);
  // Only low bytes matter: kInt32Max ends in 0xFF, giving 253 with 254, and kInt32Min's low byte
  // is 0.
  EXPECT_EQ(settings::OptionTextNumber(254, kInt32Max), (254 + 0xFF) & 0xFF);
  EXPECT_EQ(settings::OptionTextNumber(0, kInt32Min), 0);
}

TEST(RowModel, Texts) {
  EXPECT_EQ(settings::DecimalText(-2), u"-2");
  // The most negative value prints in full.
  EXPECT_EQ(settings::DecimalText(kInt32Min), u"-2147483648");
  // LabelText appends a colon, and an absent name gives the colon alone.
  EXPECT_EQ(settings::LabelText(u"打印浓度"), u"打印浓度:");
  EXPECT_EQ(settings::LabelText(std::nullopt), u":");
}

}  // namespace
