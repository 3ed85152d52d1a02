/*
 * Reads the file in 64 KiB chunks until read returns 0. A read error gives CannotRead and
 * exceeding maxBytes gives TooLarge; an open failure keeps the default CannotOpen.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/whole_file.h"

namespace platform {

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  ReadResult result;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return result;
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(file, buffer, sizeof buffer);
    if (got < 0) {
      close(file);
      result.failure = ReadFailure::CannotRead;
      return result;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Checked after each chunk, so at most one chunk beyond maxBytes is ever held; a file of
    // exactly maxBytes passes.
    if (bytes.size() > maxBytes) {
      close(file);
      result.failure = ReadFailure::TooLarge;
      return result;
    }
  }
  close(file);
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace platform
