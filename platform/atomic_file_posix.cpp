/*
 * Writes the bytes to path.tmp-<pid>, retrying partial writes. It then fsyncs, closes and renames
 * the temporary over the target. Any failed step unlinks the temporary.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/atomic_file.h"

namespace platform {

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  // O_EXCL: never write through a file or link someone else left under that name.
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
    // A write returning 0 or -1 ends the loop as a failure.
    ok = written > 0;
    if (ok) done += static_cast<std::size_t>(written);
  }
  ok = ok && fsync(file) == 0;
  // Close runs even after a failed write or fsync, so the descriptor is not left open.
  ok = close(file) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace platform
