// What each settings row shows, decided from the printer cache alone: the parameter, its
// bounds, the value it shows, the choices the drop-down offers and which one is preselected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printerdata/printer_cache.h"

namespace settings {

inline constexpr std::size_t MAX_SETTING_ROWS = 30;
inline constexpr std::uint8_t NO_OPTION_TEXT = 0xFF;

// Most choices one row offers. The printer describes a range by its two bounds, so one bad
// record could ask for four billion items and as many text queries. Option texts are numbered
// in 8 bits on the wire, so no row can have more than 256 distinct ones; plain numbers have no
// such bound, but beyond about a thousand items a drop-down is no longer usable.
inline constexpr std::uint32_t MAX_OPTION_TEXT_CHOICES = 256;
inline constexpr std::uint32_t MAX_NUMBER_CHOICES = 1024;

// Rows the page builds: rowCount read unsigned (a negative count is a large one), at most 30,
// and only as many as both row lists describe; a row that either list lacks is not built.
std::size_t SettingsRowCount(const printerdata::RowLists& lists);

struct RowModel {
  std::uint8_t k = 0;  // the parameter: EDS index
  std::uint8_t b = 0;  // option-text number of value 0, or NO_OPTION_TEXT
  // The parameter's record and current value both exist. Without either the row offers no
  // choice: there is nothing to show, and nowhere Save could store one.
  bool hasParameter = false;
  std::int32_t lowerBound = 0;
  std::int32_t upperBound = 0;
  std::int32_t currentValue = 0;
  std::int32_t shownValue = 0;  // the current value, or the record's default for -1
  // The values offered: firstValue up to firstValue + choiceCount - 1, in ascending order, all
  // within the bounds. A range wider than the limit is cut to a window around the shown value.
  std::int32_t firstValue = 0;
  std::uint32_t choiceCount = 0;
  // Index of the shown value among the choices; none when it lies outside them.
  std::optional<int> selection;

  bool UsesOptionTexts() const { return b != NO_OPTION_TEXT; }
  std::int32_t ChoiceValue(std::uint32_t j) const {
    return static_cast<std::int32_t>(std::int64_t{firstValue} + j);
  }
};

// Row i of the page, for i below SettingsRowCount.
RowModel BuildRowModel(const printerdata::PrinterCache& cache, std::size_t i);

// The option text that labels value v of a row with base b; only its low 8 bits travel.
std::int32_t OptionTextNumber(std::uint8_t b, std::int32_t v);
// The text of a plain-number choice, and of an option whose text did not come back.
std::u16string DecimalText(std::int32_t v);
// "%s:" over the item name; a name that did not come back leaves the colon alone.
std::u16string LabelText(const std::optional<std::u16string>& itemName);

}  // namespace settings
