// Toner chip records for tests: fields set by hand, each record sealed with its check value.
#pragma once

#include <cstdint>
#include <span>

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

}  // namespace testing_support
