// The alert history's file under the user's local application data folder. Every save writes a
// temporary file, flushes it and renames it over the old one, so a crash or a full disk leaves
// either the old file or the new, never half of one.
#pragma once

#include <string>
#include <vector>

#include "watch/history.h"

namespace printer_watch {

// %LOCALAPPDATA%\printer-watch\history.jsonl, the folder created; empty when there is no such
// folder to be had.
std::wstring HistoryPath();
// The entries kept; a damaged file is renamed to <file>.damaged (over an older one) and the
// history starts afresh.
std::vector<watch::HistoryEntry> LoadHistory(const std::wstring& path);
bool SaveHistory(const std::wstring& path, const std::vector<watch::HistoryEntry>& entries);

}  // namespace printer_watch
