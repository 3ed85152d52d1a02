// Which rows the user changed, and the values Save stores for them.
#pragma once

#include <cstdint>
#include <span>

#include "printerdata/printer_cache.h"

namespace settings {

// What the page keeps of a row it built: the parameter and the values its drop-down offers.
struct BuiltRow {
  std::uint8_t edsIndex = 0;
  std::int32_t firstValue = 0;
  std::uint32_t choiceCount = 0;
  friend bool operator==(const BuiltRow&, const BuiltRow&) = default;
};

struct RowSelection {
  BuiltRow row;
  int selection = -1;  // the drop-down's current index; -1 when it has none
};

// Compares the rows one after the other with the parameter values and stores each changed
// choice, so a later row on the same parameter is compared with what an earlier one stored.
// A row that is unchanged leaves its entry as it was, -1 included. A row without a selection,
// or whose parameter has no record or value, is left alone: nothing outside the offered
// values, and so nothing outside the parameter's bounds, is ever stored.
// Returns whether any entry changed.
bool ApplyRowSelections(printerdata::PrinterCache& cache, std::span<const RowSelection> rows);

}  // namespace settings
