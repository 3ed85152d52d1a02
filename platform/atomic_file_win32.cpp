/*
 * Follows the POSIX sequence with wide paths converted from the ANSI code page. It creates the
 * temporary exclusively, writes in chunks, flushes, closes and moves it over the target with
 * replacement. A failure after creation deletes the temporary.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/atomic_file.h"

namespace platform {
namespace {

std::wstring FromAnsi(const std::string& text) {
  if (text.empty()) return {};
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::wstring target = FromAnsi(path);
  // A path that does not convert fails before anything is created.
  if (target.empty()) return false;
  const std::wstring temporary = target + L".tmp-" + std::to_wstring(GetCurrentProcessId());
  // CREATE_NEW fails if the temporary name already exists, and share mode 0 keeps other openers
  // out while writing.
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    // WriteFile takes a DWORD count, so chunks are capped at 1 GiB; a 3 GiB block takes three
    // calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1U << 30));
    DWORD written = 0;
    // Zero bytes written counts as failure, so the loop cannot spin without progress.
    ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) != FALSE && written > 0;
    done += written;
  }
  ok = ok && FlushFileBuffers(file) != FALSE;
  ok = CloseHandle(file) != FALSE && ok;
  // With MOVEFILE_WRITE_THROUGH, the call returns only after the move has reached the disk.
  ok = ok && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

}  // namespace platform
