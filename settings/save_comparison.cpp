#include "settings/save_comparison.h"

namespace settings {

bool ApplyRowSelections(printerdata::PrinterCache& cache, std::span<const RowSelection> rows) {
  bool changed = false;
  for (const RowSelection& entry : rows) {
    const printerdata::EdsRecord* record = cache.EdsRecordAt(entry.row.edsIndex);
    const std::optional<std::int32_t> shown = cache.ShownValueAt(entry.row.edsIndex);
    if (record == nullptr || !shown) continue;
    if (entry.selection < 0 || static_cast<std::uint32_t>(entry.selection) >= entry.row.choiceCount) continue;

    // 64-bit: a shown value far from the first offered one is no index, and must not wrap into one.
    const std::int64_t chosen = std::int64_t{entry.row.firstValue} + entry.selection;
    // Rows come from the row model, which offers only values within the bounds; a row from
    // anywhere else still cannot make the printer receive one outside them.
    if (chosen < record->lowerBound || chosen > record->upperBound) continue;
    if (chosen == *shown) continue;
    *cache.PntParamAt(entry.row.edsIndex) = static_cast<std::int32_t>(chosen);
    changed = true;
  }
  return changed;
}

}  // namespace settings
