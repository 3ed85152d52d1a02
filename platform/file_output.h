// Writing a whole file in one go.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Creates or truncates `path`, write-only and not shared while open, with normal attributes,
// writes `bytes` in one write and closes it. False when any step failed.
bool WriteWholeFile(const char* path, std::span<const std::uint8_t> bytes);

}  // namespace platform
