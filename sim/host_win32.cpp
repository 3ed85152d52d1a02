#include <windows.h>

#include <cstdlib>
#include <vector>

#include "sim/host.h"

namespace sim {
namespace {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::optional<std::string> Utf8ToPrinterText(std::string_view utf8) {
  if (utf8.empty()) return std::string();
  const std::wstring wide = Wide(utf8);
  if (wide.empty()) return std::nullopt;
  BOOL lossy = FALSE;
  const int bytes =
      WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
  if (bytes <= 0 || lossy) return std::nullopt;
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), text.data(), bytes, nullptr, nullptr);
  return text;
}

std::string EnvironmentVariable(const char* name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  return value == nullptr ? std::string() : Utf8(value);
}

// The runtime linked into the simulator keeps its own copy of the environment, made when it
// is loaded; the process's block is the one that outlives it.
std::string ProcessVariable(const char* name) {
  const std::wstring wide = Wide(name);
  const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD got = GetEnvironmentVariableW(wide.c_str(), value.data(), size);
  value.resize(got < size ? got : 0);
  return Utf8(value);
}

void SetProcessVariable(const char* name, const std::string& value) {
  SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
}

std::uint32_t ProcessId() { return GetCurrentProcessId(); }

void Pause(std::chrono::microseconds span) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + span;
  // Sleep counts in whole milliseconds and may wake a tick late; the rest is spun away.
  for (auto left = deadline - Clock::now(); left > std::chrono::milliseconds(2); left = deadline - Clock::now()) {
    Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count() - 1));
  }
  // No yield: on a busy machine a yielding thread waits behind every other runnable one.
  while (Clock::now() < deadline) {
  }
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

void RemoveFile(const std::string& path) { _wremove(Wide(path).c_str()); }

}  // namespace sim
