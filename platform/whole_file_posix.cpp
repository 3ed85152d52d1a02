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

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  const bool synced = done == bytes.size() && fsync(file) == 0;
  const bool closed = close(file) == 0;
  if (!synced || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
