#include "settings/save_comparison.h"

namespace settings {

bool ApplyRowSelections(printerdata::PrinterCache& cache, std::span<const RowSelection> rows) {
  bool changed = false;
  for (const RowSelection& entry : rows) {
    const printerdata::EdsRecord* record = cache.EdsRecordAt(entry.row.edsIndex);
    std::int32_t* value = cache.PntParamAt(entry.row.edsIndex);
    if (record == nullptr || value == nullptr) continue;
    if (entry.selection < 0 || static_cast<std::uint32_t>(entry.selection) >= entry.row.choiceCount) continue;

    const std::int32_t shown = *value == printerdata::USE_DEFAULT_VALUE ? record->defaultValue : *value;
    // 64-bit: a shown value far from the first offered one is no index, and must not wrap into one.
    const std::int64_t chosen = std::int64_t{entry.row.firstValue} + entry.selection;
    if (chosen == shown) continue;
    *value = static_cast<std::int32_t>(chosen);
    changed = true;
  }
  return changed;
}

}  // namespace settings
