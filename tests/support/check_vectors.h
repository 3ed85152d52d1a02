// Known answers of the two check values, in one table for every implementation that computes
// them (the program's and the simulated printer's). Sources: the CRC catalogue's check values
// (CRC-16/MODBUS; the chip check is CRC-16/ARC's polynomial with a zero start, taken in the
// chip's bit order), and a MODBUS request frame from the protocol's own documentation.
#pragma once

#include <cstdint>
#include <string_view>

namespace testing_support {

struct CheckVector {
  std::string_view bytes;
  std::uint16_t value;
};

inline constexpr CheckVector MODBUS_VECTORS[] = {
    {"123456789", 0x4B37},
    {"", 0xFFFF},
    {std::string_view("\x01\x03\x00\x00\x00\x0A", 6), 0xCDC5},  // read holding registers 0 to 9 of unit 1
};

inline constexpr CheckVector CHIP_VECTORS[] = {
    {"123456789", 0xBCDD},
    {"abc", 0x1CE9},
    {std::string_view("abc\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 30), 0x74D8},  // a record's 30 bytes
    {std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 30), 0x0000},
};

}  // namespace testing_support
