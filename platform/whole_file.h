// Files a person names on the command line: read whole, and replaced whole so that a crash
// or a full disk never leaves half a file where the old one was.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"

namespace platform {

enum class ReadFailure { CannotOpen, TooLarge, CannotRead };

struct ReadResult {
  std::optional<std::string> bytes;  // none on failure
  ReadFailure failure = ReadFailure::CannotOpen;
};

// The file's bytes, when it opens, reads and holds at most maxBytes. `path` is in the
// system's 8-bit encoding, as the command line delivers it.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path`. On failure `path` is as it was and the temporary file is gone.
inline bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace platform
