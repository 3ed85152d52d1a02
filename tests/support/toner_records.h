// Toner chip records for tests: fields set by hand, each record sealed with its check value.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "status/toner_report.h"

namespace testing_support {

// Writes each 32-byte record's check value over its bytes 30 and 31.
inline void SealTonerRecords(std::span<std::uint8_t> records) {
  for (std::size_t at = 0; at + 32 <= records.size(); at += 32) {
    const std::uint16_t crc = printer_status::ChipCrc16(records.subspan(at, 30));
    records[at + 30] = static_cast<std::uint8_t>(crc);
    records[at + 31] = static_cast<std::uint8_t>(crc >> 8);
  }
}

// Records naming a cartridge type (record 2, byte 2), a chip number (record 2, bytes 4 and 5)
// and a label (record 3), sealed; every other byte zero.
inline printerdata::TonerChipRecords TonerRecords(std::uint8_t type, std::uint16_t chipNumber, std::string_view label) {
  printerdata::TonerChipRecords records{};
  records[32 + 2] = type;
  records[32 + 4] = static_cast<std::uint8_t>(chipNumber);
  records[32 + 5] = static_cast<std::uint8_t>(chipNumber >> 8);
  std::copy_n(label.begin(), std::min<std::size_t>(label.size(), 30), records.begin() + 64);
  SealTonerRecords(records);
  return records;
}

}  // namespace testing_support
