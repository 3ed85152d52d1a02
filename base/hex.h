// Bytes as the simulated printer's trace and scenario files write them: two upper-case hex
// digits each, separated by single blanks ("17 00 04").
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace base {

inline std::string HexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += DIGITS[byte >> 4];
    hex += DIGITS[byte & 0xF];
  }
  return hex;
}

}  // namespace base
