// The settings row model and the save comparison over a cache built from fuzz bytes, through
// the same parsers start-up uses: no more rows than both lists describe and never more than
// 30; each row offers a run of values inside its record's bounds, no longer than its limit,
// and preselects exactly the shown value when it is among them; whatever the user then
// selects, the comparison leaves each value as read or stores one within its record's bounds.
#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "printerdata/parameter_tables.h"
#include "settings/row_model.h"
#include "settings/save_comparison.h"

namespace {

using printerdata::PrinterCache;

void ExpectSoundRow(const PrinterCache& cache, std::size_t i, const settings::RowModel& row) {
  FUZZ_CHECK(row.k == (cache.rowLists.edsIndex[i] & 0xFF));
  FUZZ_CHECK(row.b == (cache.rowLists.optionBase[i] & 0xFF));
  const printerdata::EdsRecord* record = cache.EdsRecordAt(row.k);
  const std::int32_t* value = cache.PntParamAt(row.k);
  FUZZ_CHECK(row.hasParameter == (record != nullptr && value != nullptr));
  if (!row.hasParameter || record == nullptr || value == nullptr) {
    FUZZ_CHECK(row.choiceCount == 0 && !row.selection);
    return;
  }
  FUZZ_CHECK(row.shownValue == (*value == -1 ? record->defaultValue : *value));

  const std::int64_t lower = record->lowerBound;
  const std::int64_t upper = record->upperBound;
  const std::uint32_t limit = row.UsesOptionTexts() ? settings::MAX_OPTION_TEXT_CHOICES : settings::MAX_NUMBER_CHOICES;
  const std::int64_t span = std::max<std::int64_t>(0, upper - lower + 1);
  FUZZ_CHECK(row.choiceCount == std::min<std::int64_t>(span, limit));
  if (row.choiceCount != 0) {
    FUZZ_CHECK(row.firstValue >= lower);
    FUZZ_CHECK(std::int64_t{row.firstValue} + row.choiceCount - 1 <= upper);
  }
  const std::int64_t offset = std::int64_t{row.shownValue} - row.firstValue;
  const bool offered = offset >= 0 && offset < row.choiceCount;
  FUZZ_CHECK(row.selection.has_value() == offered);
  if (row.selection) FUZZ_CHECK(row.ChoiceValue(static_cast<std::uint32_t>(*row.selection)) == row.shownValue);
  // A range cut to its limit still offers the shown value whenever it lies within the bounds.
  if (row.shownValue >= lower && row.shownValue <= upper) FUZZ_CHECK(offered);

  for (const std::int32_t v : {row.firstValue, row.shownValue, INT32_MIN, INT32_MAX}) {
    const std::int32_t number = settings::OptionTextNumber(row.b, v);
    FUZZ_CHECK(number >= 0 && number <= 0xFF);
    FUZZ_CHECK(((static_cast<std::uint32_t>(number) - row.b - static_cast<std::uint32_t>(v)) & 0xFFu) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  PrinterCache cache;
  const std::uint8_t present = input.U8();
  // Either table may be missing, as when its reply was too long.
  if (present & 1) cache.edsTable = printerdata::ParseEdsTable(input.Chunk());
  if (present & 2) cache.pntParams = printerdata::ParsePntParams(input.Chunk());
  printerdata::ApplyRowListReply(cache.rowLists, 0, input.Chunk());
  printerdata::ApplyRowListReply(cache.rowLists, 1, input.Chunk());

  const std::size_t count = settings::SettingsRowCount(cache.rowLists);
  FUZZ_CHECK(count <= settings::MAX_SETTING_ROWS);
  FUZZ_CHECK(count <= cache.rowLists.edsIndex.size() && count <= cache.rowLists.optionBase.size());
  FUZZ_CHECK(count <= static_cast<std::uint32_t>(cache.rowLists.rowCount));

  std::vector<settings::RowSelection> selections;
  for (std::size_t i = 0; i < count; ++i) {
    const settings::RowModel row = settings::BuildRowModel(cache, i);
    ExpectSoundRow(cache, i, row);
    // The user's choice, or any index a broken drop-down could report.
    const std::int32_t picked = input.I32();
    selections.push_back({{row.k, row.firstValue, row.choiceCount}, (picked & 0x80000000) ? picked : picked % 1100 - 1});
  }

  const std::optional<std::vector<std::int32_t>> read = cache.pntParams;
  const bool changed = settings::ApplyRowSelections(cache, selections);
  FUZZ_CHECK(cache.pntParams.has_value() == read.has_value());
  if (!read || !cache.pntParams) return 0;
  FUZZ_CHECK(cache.pntParams->size() == read->size());
  for (std::size_t k = 0; k < std::min(read->size(), cache.pntParams->size()); ++k) {
    const std::int32_t stored = (*cache.pntParams)[k];
    if (stored == (*read)[k]) continue;
    FUZZ_CHECK(changed);
    const printerdata::EdsRecord* record = cache.EdsRecordAt(k);
    FUZZ_CHECK(record != nullptr);
    if (record != nullptr) FUZZ_CHECK(stored >= record->lowerBound && stored <= record->upperBound);
  }
  return 0;
}
