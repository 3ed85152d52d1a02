/*
 * Creates or truncates the file with mode 0644 and writes it in a single write call; a short write
 * or failed close returns false.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_output.h"

namespace platform {

bool WriteWholeFile(const char* path, std::span<const std::uint8_t> bytes) {
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  const ssize_t written = write(file, bytes.data(), bytes.size());
  const bool closed = close(file) == 0;
  return closed && written == static_cast<ssize_t>(bytes.size());
}

}  // namespace platform
