/*
 * Both streams go through Write, which looks at the handle. A console gets the text converted to
 * UTF-16 for WriteConsoleW; a pipe or file gets the UTF-8 bytes unchanged through WriteFile.
 */
#include <windows.h>

#include <string>

#include "platform/console.h"

namespace platform {
namespace {

void Write(DWORD stream, std::string_view utf8) {
  HANDLE handle = GetStdHandle(stream);
  // With no handle, such as a process without a console, or with empty text, nothing is written.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || utf8.empty()) return;
  DWORD mode = 0;
  // Succeeds only for a console handle, which is how a console is told apart from a redirect.
  if (GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 correctly whatever its output code page.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  DWORD written = 0;
  WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace

void WriteStdout(std::string_view utf8) { Write(STD_OUTPUT_HANDLE, utf8); }
void WriteStderr(std::string_view utf8) { Write(STD_ERROR_HANDLE, utf8); }

}  // namespace platform
