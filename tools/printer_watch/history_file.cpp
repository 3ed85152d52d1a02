/*
 * Keeps the alert history in a file. HistoryPath finds the file under the user's local application
 * data folder and creates that folder if needed. LoadHistory reads the file whole through
 * ReadWholeFile and parses it; a missing file gives an empty history, and an unreadable or damaged
 * one is moved aside. SaveHistory writes every entry to a .tmp file beside the real one, flushes
 * it and renames it over the old file.
 */
#include "tools/printer_watch/history_file.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "tools/printer_watch/watch_ids.h"

namespace printer_watch {
namespace {

// Far beyond what HISTORY_LIMIT entries take; a larger file is not ours.
constexpr DWORD MAX_FILE_BYTES = 16 * 1024 * 1024;

// Missing means the file or its folder does not exist, as on a first run; Unusable covers any
// other open failure, a size above MAX_FILE_BYTES and a short read.
enum class ReadResult { Read, Missing, Unusable };

ReadResult ReadWholeFile(const std::wstring& path, std::string& text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Missing : ReadResult::Unusable;
  }
  LARGE_INTEGER size{};
  ReadResult result = ReadResult::Unusable;
  if (GetFileSizeEx(file, &size) && size.QuadPart <= MAX_FILE_BYTES) {
    text.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips ReadFile and counts as read, with empty text; the DWORD cast cannot
    // truncate because the size was already held to 16 MiB.
    if (text.empty() || (ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr) && read == text.size())) {
      result = ReadResult::Read;
    }
  }
  CloseHandle(file);
  return result;
}

}  // namespace

std::wstring HistoryPath() {
  PWSTR base = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &base))) {
    folder = std::wstring(base) + L"\\" + DATA_FOLDER;
  }
  CoTaskMemFree(base);
  if (folder.empty()) return {};
  // A folder that already exists counts as success; any other failure returns an empty path.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  return folder + L"\\" + HISTORY_FILE;
}

std::vector<watch::HistoryEntry> LoadHistory(const std::wstring& path) {
  std::string text;
  const ReadResult read = ReadWholeFile(path, text);
  if (read == ReadResult::Missing) return {};
  watch::LoadedHistory loaded;
  if (read == ReadResult::Read) loaded = watch::ParseHistory(text);
  if (read == ReadResult::Unusable || loaded.damaged) {
    // The rename's result is not checked; either way the history starts empty and the next save
    // writes a fresh file at path.
    MoveFileExW(path.c_str(), (path + L".damaged").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return {};
  }
  return loaded.entries;
}

bool SaveHistory(const std::wstring& path, const std::vector<watch::HistoryEntry>& entries) {
  const std::string text = watch::HistoryFileText(entries);
  const std::wstring temporary = path + L".tmp";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                        written == text.size() && FlushFileBuffers(file);
  CloseHandle(file);
  // A short write (a full disk) leaves the old file in place.
  if (!complete || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace printer_watch
