// Writing a file so that a crash never leaves it half written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over
// `path`: afterwards `path` holds either what it held before or all of `bytes`. `path` is as the
// command line gave it (on Windows in the ANSI code page). False when any step failed; the
// temporary file is then gone.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace platform
