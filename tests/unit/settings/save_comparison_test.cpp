#include "settings/save_comparison.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/bytes.h"

namespace {

using printerdata::EdsRecord;
using settings::BuiltRow;
using settings::RowSelection;
using testing_support::kInt32Max;
using testing_support::kInt32Min;

// Parameters 0 to 2: 0..5 default 2, -3..3 default 0, and the whole 32-bit range default 0.
printerdata::PrinterCache Cache(std::vector<std::int32_t> values) {
  printerdata::PrinterCache cache;
  cache.edsTable = std::vector<EdsRecord>{{5, 0, 2}, {3, -3, 0}, {kInt32Max, kInt32Min, 0}};
  cache.pntParams = std::move(values);
  return cache;
}

const BuiltRow kRow0{0, 0, 6};
const BuiltRow kRow1{1, -3, 7};
// A window of 1024 values at the top of parameter 2's range.
const BuiltRow kRow2Top{2, kInt32Max - 1023, 1024};

struct SaveCase {
  const char* name;
  std::vector<std::int32_t> before;
  std::vector<RowSelection> rows;
  bool changed;
  std::vector<std::int32_t> after;
};

class ApplyRowSelectionsTest : public testing::TestWithParam<SaveCase> {};

TEST_P(ApplyRowSelectionsTest, StoresExactlyTheChangedChoices) {
  const SaveCase& c = GetParam();
  printerdata::PrinterCache cache = Cache(c.before);
  EXPECT_EQ(settings::ApplyRowSelections(cache, c.rows), c.changed);
  EXPECT_EQ(*cache.pntParams, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyRowSelectionsTest,
    testing::Values(
        SaveCase{"NoRows", {1, 1, 1}, {}, false, {1, 1, 1}},
        SaveCase{"NothingChanged", {4, -1, kInt32Max}, {{kRow0, 4}, {kRow1, 3}, {kRow2Top, 1023}}, false, {4, -1, kInt32Max}},
        // -1 showing its default stays -1 although another row changes.
        SaveCase{"DefaultKeptBesideAChange", {-1, 1, 0}, {{kRow0, 2}, {kRow1, 0}}, true, {-1, -3, 0}},
        SaveCase{"DefaultChanged", {-1, 1, 0}, {{kRow0, 5}}, true, {5, 1, 0}},
        // The later row compares with what the earlier one stored, and wins.
        SaveCase{"LaterRowWins", {1, 1, 0}, {{kRow0, 3}, {kRow0, 4}}, true, {4, 1, 0}},
        SaveCase{"LaterRowMovesBack", {1, 1, 0}, {{kRow0, 3}, {kRow0, 1}}, true, {1, 1, 0}},
        SaveCase{"LaterRowUnchangedDefault", {-1, 1, 0}, {{kRow0, 2}, {kRow0, 2}}, false, {-1, 1, 0}},
        // No selection, or an index the row never offered: left alone, nothing out of bounds.
        SaveCase{"NoSelection", {9, 1, 0}, {{kRow0, -1}, {kRow1, 6}}, true, {9, 3, 0}},
        SaveCase{"IndexBeyondTheChoices", {1, 1, 0}, {{kRow0, 6}, {kRow1, 7}, {kRow0, kInt32Max}}, false, {1, 1, 0}},
        // A row that offers values past the record's bounds (not one the row model builds) still
        // cannot store them.
        SaveCase{"RowReachingPastTheBounds", {1, 1, 0}, {{{0, 3, 6}, 5}, {{1, -10, 7}, 0}}, false, {1, 1, 0}},
        SaveCase{"WindowAtTheTop", {0, 0, kInt32Max}, {{kRow2Top, 0}}, true, {0, 0, kInt32Max - 1023}},
        // The entry is far below the window: no index can equal it, and no sum may wrap.
        SaveCase{"WindowFarFromTheValue", {0, 0, kInt32Min}, {{kRow2Top, 1023}}, true, {0, 0, kInt32Max}}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// The value a row shows and Save compares with: the entry itself, or its record's default for
// -1; nothing without both the record and the entry.
TEST(ShownValueAt, IsTheEntryOrItsDefaultAndNeedsBoth) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> values;
    std::size_t k;
    std::optional<std::int32_t> shown;
  };
  const Case cases[] = {
      {"value", {4, 1, 0}, 0, 4},
      {"minus one shows the default", {-1, 1, 0}, 0, 2},
      {"only minus one is the default", {-1, 1, kInt32Min}, 2, kInt32Min},
      {"no record", {1, 1, 1, 5}, 3, std::nullopt},
      {"no value", {1, 1}, 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Cache(c.values).ShownValueAt(c.k), c.shown) << c.name;
  EXPECT_EQ(printerdata::PrinterCache{}.ShownValueAt(0), std::nullopt) << "no tables";
}

TEST(ApplyRowSelections, SkipsRowsWhoseParameterHasNoRecordOrValue) {
  printerdata::PrinterCache cache = Cache({1, 1});  // parameter 2 has a record but no value
  const RowSelection rows[] = {{{2, kInt32Min, 1024}, 0}, {{200, 0, 6}, 1}};
  EXPECT_FALSE(settings::ApplyRowSelections(cache, rows));
  EXPECT_EQ(*cache.pntParams, (std::vector<std::int32_t>{1, 1}));

  printerdata::PrinterCache noTables;
  EXPECT_FALSE(settings::ApplyRowSelections(noTables, rows));
  EXPECT_FALSE(noTables.pntParams.has_value());
}

}  // namespace
