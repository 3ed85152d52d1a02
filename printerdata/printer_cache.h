// What was read from the printer, kept for the whole run. Each table is absent until its first
// successful read; lookups answer "no such entry" for an absent table or an index outside it,
// so nothing the printer reports can make the program read outside what it received.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/frames.h"

namespace printerdata {

struct EdsRecord {
  std::int32_t upperBound = 0;
  std::int32_t lowerBound = 0;
  std::int32_t defaultValue = 0;
  friend bool operator==(const EdsRecord&, const EdsRecord&) = default;
};

// A parameter's current value of -1 stands for its record's default.
inline constexpr std::int32_t USE_DEFAULT_VALUE = -1;

struct RowLists {
  std::int32_t rowCount = 0;            // as the printer reports it; may exceed either list, or be negative
  std::vector<std::int32_t> edsIndex;   // list 0
  std::vector<std::int32_t> optionBase; // list 1

  // Entry i of a list, or none when the list is shorter.
  std::optional<std::int32_t> EdsIndexAt(std::size_t i) const { return At(edsIndex, i); }
  std::optional<std::int32_t> OptionBaseAt(std::size_t i) const { return At(optionBase, i); }

 private:
  static std::optional<std::int32_t> At(const std::vector<std::int32_t>& list, std::size_t i) {
    if (i >= list.size()) return std::nullopt;
    return list[i];
  }
};

// The status reply's buffer holds exactly the words the store keeps.
inline constexpr std::size_t STATUS_WORD_CAPACITY = printer_link::QUERY_STATUS_WORDS.capacity / 4;
using StatusWordStore = std::array<std::int32_t, STATUS_WORD_CAPACITY>;

inline constexpr std::size_t TONER_RECORD_SIZE = 32;
inline constexpr std::size_t TONER_RECORD_COUNT = 3;
using TonerChipRecords = std::array<std::uint8_t, TONER_RECORD_SIZE * TONER_RECORD_COUNT>;

using PrinterId = std::array<std::uint32_t, 4>;

struct PrinterCache {
  std::optional<std::vector<std::uint8_t>> edsBlob;
  std::optional<std::vector<EdsRecord>> edsTable;
  std::optional<std::vector<std::int32_t>> pntParams;
  RowLists rowLists;

  // Created by the first answered status query, zero-filled, then overwritten in place.
  std::optional<StatusWordStore> statusWords;
  std::int32_t statusWordCount = 0;
  std::int32_t chipNameBase = 0;

  // Plain storage for the whole run.
  TonerChipRecords tonerChipRecords{};
  PrinterId printerId{};

  // Record k of the parameter description table, or nullptr when the table is absent or
  // shorter than k + 1 records.
  const EdsRecord* EdsRecordAt(std::size_t k) const {
    return edsTable && k < edsTable->size() ? &(*edsTable)[k] : nullptr;
  }
  // Entry k of the parameter values, or nullptr when absent or out of range.
  std::int32_t* PntParamAt(std::size_t k) { return pntParams && k < pntParams->size() ? &(*pntParams)[k] : nullptr; }
  const std::int32_t* PntParamAt(std::size_t k) const {
    return pntParams && k < pntParams->size() ? &(*pntParams)[k] : nullptr;
  }

  // The value parameter k shows: its current value, or its record's default for -1. None
  // when either the record or the value is missing.
  std::optional<std::int32_t> ShownValueAt(std::size_t k) const {
    const EdsRecord* record = EdsRecordAt(k);
    const std::int32_t* value = PntParamAt(k);
    if (record == nullptr || value == nullptr) return std::nullopt;
    return *value == USE_DEFAULT_VALUE ? record->defaultValue : *value;
  }

  // The main window's share of the teardown, in its order.
  void ReleaseMainWindowTables() {
    edsBlob.reset();
    statusWords.reset();
    edsTable.reset();
    pntParams.reset();
  }
  // The settings page's share: the two row lists.
  void ReleaseRowLists() {
    rowLists.edsIndex = {};
    rowLists.optionBase = {};
  }
};

}  // namespace printerdata
