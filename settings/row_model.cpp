#include "settings/row_model.h"

#include <algorithm>

namespace settings {
namespace {

// The printer's list entries are signed bytes widened to 32 bits; only their low 8 bits count.
std::uint8_t Low8(std::int32_t entry) { return static_cast<std::uint8_t>(entry & 0xFF); }

}  // namespace

std::size_t SettingsRowCount(const printerdata::RowLists& lists) {
  const auto reported = static_cast<std::uint32_t>(lists.rowCount);
  return std::min({std::size_t{reported}, MAX_SETTING_ROWS, lists.edsIndex.size(), lists.optionBase.size()});
}

RowModel BuildRowModel(const printerdata::PrinterCache& cache, std::size_t i) {
  RowModel row;
  row.k = Low8(cache.rowLists.EdsIndexAt(i).value_or(0));
  row.b = Low8(cache.rowLists.OptionBaseAt(i).value_or(NO_OPTION_TEXT));

  const printerdata::EdsRecord* record = cache.EdsRecordAt(row.k);
  const std::optional<std::int32_t> shown = cache.ShownValueAt(row.k);
  if (record == nullptr || !shown) return row;

  row.hasParameter = true;
  row.lowerBound = record->lowerBound;
  row.upperBound = record->upperBound;
  row.currentValue = *cache.PntParamAt(row.k);
  row.shownValue = *shown;
  row.firstValue = row.lowerBound;
  if (row.upperBound < row.lowerBound) return row;

  // 64-bit: the span of two 32-bit bounds does not fit in 32 bits.
  const std::int64_t lower = row.lowerBound;
  const std::int64_t upper = row.upperBound;
  const std::int64_t span = upper - lower + 1;
  const std::int64_t limit = row.UsesOptionTexts() ? MAX_OPTION_TEXT_CHOICES : MAX_NUMBER_CHOICES;
  std::int64_t first = lower;
  std::int64_t count = span;
  if (span > limit) {
    // Centre the window on the shown value so the user can still move it both ways; a shown
    // value outside the bounds pulls the window to the nearer end.
    const std::int64_t anchor = std::clamp<std::int64_t>(row.shownValue, lower, upper);
    first = std::clamp<std::int64_t>(anchor - limit / 2, lower, upper - limit + 1);
    count = limit;
  }
  row.firstValue = static_cast<std::int32_t>(first);
  row.choiceCount = static_cast<std::uint32_t>(count);
  const std::int64_t offset = std::int64_t{row.shownValue} - first;
  if (offset >= 0 && offset < count) row.selection = static_cast<int>(offset);
  return row;
}

std::int32_t OptionTextNumber(std::uint8_t b, std::int32_t v) {
  return static_cast<std::int32_t>((std::int64_t{b} + v) & 0xFF);
}

std::u16string DecimalText(std::int32_t v) {
  const std::string digits = std::to_string(v);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string LabelText(const std::optional<std::u16string>& itemName) { return itemName.value_or(u"") + u":"; }

}  // namespace settings
