// Plain, slow models of the printer's number formats and check values, written apart from the
// program's own code so a target can compare the two.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace fuzz {

// Digits and ASCII only, so a byte-for-byte widening is exact.
inline std::u16string Ascii(const char* format, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

inline std::u16string Decimal(std::int32_t value) { return Ascii("%ld", static_cast<long>(value)); }
inline std::u16string Hex(std::uint32_t value) { return Ascii("%lx", static_cast<unsigned long>(value)); }

// The toner chip's check is the bit reversal of CRC-16/ARC (reflected 0x8005, register 0).
inline std::uint16_t ReferenceChipCrc(std::span<const std::uint8_t> bytes) {
  std::uint16_t arc = 0;
  for (std::uint8_t byte : bytes) {
    arc ^= byte;
    for (int bit = 0; bit < 8; ++bit) arc = (arc & 1) != 0 ? static_cast<std::uint16_t>((arc >> 1) ^ 0xA001) : arc >> 1;
  }
  std::uint16_t reversed = 0;
  for (int bit = 0; bit < 16; ++bit) reversed = static_cast<std::uint16_t>(reversed | ((arc >> bit & 1) << (15 - bit)));
  return reversed;
}

struct CartridgeCounters {
  std::uint16_t state;
  std::int16_t yield;
  std::uint16_t printedA4;
  std::int16_t printedA5;

  explicit CartridgeCounters(std::int32_t word15, std::int32_t word16)
      : state(static_cast<std::uint16_t>(word15)),
        yield(static_cast<std::int16_t>(static_cast<std::uint32_t>(word15) >> 16)),
        printedA4(static_cast<std::uint16_t>(word16)),
        printedA5(static_cast<std::int16_t>(static_cast<std::uint32_t>(word16) >> 16)) {}

  // A5 pages count half, rounding down (also below zero).
  std::int32_t Used() const {
    const std::int32_t a5 = printedA5;
    return printedA4 + (a5 >= 0 ? a5 / 2 : -((-a5 + 1) / 2));
  }
  // Compared as unsigned 32-bit numbers.
  bool NearEnd() const { return static_cast<std::uint32_t>(Used()) >= static_cast<std::uint32_t>(std::int32_t{yield}); }
};

}  // namespace fuzz
