// The alert history: every notification and every change of state, a JSON object a line, the
// newest last, at most HISTORY_LIMIT entries. Reading it tolerates a last line cut short (a
// write that never finished); any other damage makes the whole file unusable, and the caller
// sets it aside and starts afresh.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "watch/watch_state.h"

namespace watch {

inline constexpr std::size_t HISTORY_LIMIT = 300;

inline constexpr char KIND_STATE[] = "state";
inline constexpr char KIND_NOTICE[] = "notice";

struct HistoryEntry {
  std::string time;   // local time, as FormatTime writes it
  std::string kind;   // KIND_STATE or KIND_NOTICE
  std::string state;  // StateName of the state entered, or of the state a notice came in
  std::string title;  // a notice's title; empty for a state
  std::string text;   // the tooltip entered, or the notice's text (UTF-8)
  bool shown = false;  // a notice that reached the screen; a state is always shown
  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

std::string FormatTime(int year, int month, int day, int hour, int minute, int second);

// The entries one poll adds: its change of state first, then its notices.
std::vector<HistoryEntry> EntriesFor(const PollOutcome& outcome, const std::string& time);

std::string HistoryLine(const HistoryEntry& entry);  // one JSON object and a line break

struct LoadedHistory {
  std::vector<HistoryEntry> entries;
  bool damaged = false;  // the file is unusable; entries is empty
  bool lastLineCut = false;  // a last line without its line break was left out
};
LoadedHistory ParseHistory(std::string_view fileText);

// Adds at the end, dropping the oldest beyond the limit.
void AddToHistory(std::vector<HistoryEntry>& entries, std::vector<HistoryEntry> added);
std::string HistoryFileText(const std::vector<HistoryEntry>& entries);

// One row of the history window.
std::u16string HistoryRow(const HistoryEntry& entry);

}  // namespace watch
