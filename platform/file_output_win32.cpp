#include <windows.h>

#include <string>

#include "platform/file_output.h"

namespace platform {

bool WriteWholeFile(const char* path, std::span<const std::uint8_t> bytes) {
  const std::string narrow(path);
  const std::wstring wide(narrow.begin(), narrow.end());  // our file names are ASCII
  // No sharing while it is open, so no reader sees half a file.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok != FALSE && written == bytes.size();
}

}  // namespace platform
