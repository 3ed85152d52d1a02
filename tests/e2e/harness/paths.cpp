/*
 * Converts text between UTF-8 and UTF-16 and turns the build's host paths, baked in as E2E_
 * macros, into Windows paths. The program, watcher and simulator paths each go through
 * ToWindowsPath, which builds on Widen.
 */
#include "tests/e2e/harness/paths.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace e2e {

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call has no output buffer and returns the needed count of UTF-16 units. The string
  // is then sized exactly and filled by the second call. A failed conversion returns 0 and gives
  // an empty result.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::wstring ToWindowsPath(const std::string& path) {
  std::wstring result = Widen(path);
  for (auto& c : result) {
    if (c == L'/') c = L'\\';
  }
  // For example, "/opt/b/prog.exe" becomes "\opt\b\prog.exe" and then "Z:\opt\b\prog.exe". A
  // relative path gets no drive.
  if (!result.empty() && result.front() == L'\\') result.insert(0, L"Z:");
  return result;
}

std::wstring ProgramPath() { return ToWindowsPath(E2E_PROGRAM_PATH); }
std::wstring WatcherPath() { return ToWindowsPath(E2E_WATCHER_PATH); }

std::wstring SimulatorDir(const std::wstring& variant) {
  std::wstring dir = ToWindowsPath(E2E_SIMULATOR_DIR);
  if (!variant.empty()) dir += L"\\" + variant;
  return dir;
}

std::string ReadWholeFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  // When the file cannot be opened, rdbuf() copies nothing and the result stays empty.
  text << file.rdbuf();
  return text.str();
}

}  // namespace e2e
