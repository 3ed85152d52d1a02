// Byte helpers every test of the printer's replies needs: bytes of a text, a request's frame,
// readable hex, and the 32-bit limits that bounds and values are tested at.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/hex.h"
#include "link/frames.h"

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The bytes of a text as it stands, embedded zeros included.
inline Bytes Ascii(std::string_view text) { return {text.begin(), text.end()}; }

inline Bytes FrameBytes(const printer_link::QueryFrame& frame) { return {frame.bytes.begin(), frame.bytes.end()}; }
inline Bytes FrameBytes(const printer_link::QueryRequest& request) { return FrameBytes(request.frame); }

// "17 00 04", as the simulator's trace writes them.
inline std::string Hex(std::span<const std::uint8_t> bytes) { return base::HexBytes(bytes); }

// A 32-bit number written little-endian at `at`.
inline void PutWord(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace testing_support
