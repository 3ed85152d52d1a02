#include <windows.h>

#include "platform/whole_file.h"

namespace platform {

// The 8-bit functions take the path in the ANSI code page, as the command line gave it.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  ReadResult result;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return result;
  std::string bytes;
  char buffer[65536];
  while (true) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      CloseHandle(file);
      result.failure = ReadFailure::CannotRead;
      return result;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
    if (bytes.size() > maxBytes) {
      CloseHandle(file);
      result.failure = ReadFailure::TooLarge;
      return result;
    }
  }
  CloseHandle(file);
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace platform
