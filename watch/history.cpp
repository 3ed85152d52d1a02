/*
 * Keeps the alert history as lines of JSON: EntriesFor turns a poll's outcome into entries,
 * AddToHistory appends them within HISTORY_LIMIT, and HistoryFileText writes them with
 * HistoryLine. ParseHistory reads the file back through ParseEntry, and HistoryRow turns an entry
 * into a display row, converting its UTF-8 fields with FromUtf8.
 */
#include "watch/history.h"

#include <cstdio>

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/utf8.h"

namespace watch {
namespace {

// UTF-8 to UTF-16 for the window; the file holds only what HistoryLine wrote or a sound
// JSON reader accepted, so malformed bytes only ever come from a hand-edited file: U+FFFD.
std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte sets the sequence length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A
    // continuation byte or 0xF8 and above gives 0, becoming one U+FFFD.
    std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    char32_t c = 0xFFFD;
    if (length == 0 || i + length > text.size()) {
      length = 1;
    } else {
      // Keeps the lead byte's payload bits: for the two-byte é (C3 A9), 0xC3 & 0x1F = 0x03, then
      // (0x03 << 6) | 0x29 = 0xE9.
      c = length == 1 ? byte : byte & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
          c = 0xFFFD;
          // Stopping at k puts the byte that broke the sequence at the start of the next round
          // instead of swallowing it.
          length = k;
          break;
        }
        c = (c << 6) | (next & 0x3F);
      }
    }
    i += length;
    // Above the BMP a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D =
    // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (c >= 0x10000 && c < 0x110000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c < 0x110000 ? c : 0xFFFD);
    }
  }
  return out;
}

bool KnownKind(std::string_view kind) { return kind == KIND_STATE || kind == KIND_NOTICE; }


// One line of the history, or none when it is not a whole entry of a known kind.
std::optional<HistoryEntry> ParseEntry(std::string_view line) {
  const auto parsed = base::ParseJson(line);
  const base::JsonValue* object = std::get_if<base::JsonValue>(&parsed);
  // Members of the wrong type count as missing; unknown members are ignored.
  if (object == nullptr || object->kind != base::JsonValue::Kind::Object) return std::nullopt;
  const auto member = [object](std::string_view key, base::JsonValue::Kind kind) -> const base::JsonValue* {
    const base::JsonValue* value = object->Find(key);
    return value != nullptr && value->kind == kind ? value : nullptr;
  };
  using Kind = base::JsonValue::Kind;
  const base::JsonValue* time = member("time", Kind::Text);
  const base::JsonValue* kind = member("kind", Kind::Text);
  const base::JsonValue* state = member("state", Kind::Text);
  const base::JsonValue* text = member("text", Kind::Text);
  const base::JsonValue* shown = member("shown", Kind::Bool);
  if (!time || !kind || !KnownKind(kind->text) || !state || !text || !shown) return std::nullopt;
  // Title is optional because HistoryLine omits an empty one, so an entry round-trips to an equal
  // one.
  const base::JsonValue* title = member("title", Kind::Text);
  return HistoryEntry{time->text, kind->text, state->text, title ? title->text : std::string(), text->text, shown->boolean};
}

}  // namespace

std::string FormatTime(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  // Zero padding gives fixed-width fields, so month 3 is written as "03".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}

std::vector<HistoryEntry> EntriesFor(const PollOutcome& outcome, const std::string& time) {
  std::vector<HistoryEntry> entries;
  const std::string state = StateName(outcome.shown.state);
  // The state entry comes before the notices and is always marked shown; every entry of one poll
  // carries the same state name.
  if (outcome.changed) entries.push_back({time, KIND_STATE, state, "", base::ToUtf8(outcome.shown.tooltip), true});
  for (const Notice& notice : outcome.notices) {
    entries.push_back({time, KIND_NOTICE, state, base::ToUtf8(notice.title), base::ToUtf8(notice.text), notice.show});
  }
  return entries;
}

std::string HistoryLine(const HistoryEntry& entry) {
  base::JsonWriter json(base::JsonWriter::Layout::OneLine);
  json.BeginObject().Text("time", entry.time).Text("kind", entry.kind).Text("state", entry.state);
  if (!entry.title.empty()) json.Text("title", entry.title);
  json.Text("text", entry.text).Bool("shown", entry.shown).EndObject();
  return json.Finish();
}

LoadedHistory ParseHistory(std::string_view fileText) {
  LoadedHistory loaded;
  std::size_t start = 0;
  while (start < fileText.size()) {
    const std::size_t end = fileText.find('\n', start);
    const bool lastCut = end == std::string_view::npos;
    std::string_view line = fileText.substr(start, lastCut ? std::string_view::npos : end - start);
    start = lastCut ? fileText.size() : end + 1;
    // A Windows line break is accepted, and blank lines are skipped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;

    const std::optional<HistoryEntry> entry = ParseEntry(line);
    if (entry) {
      loaded.entries.push_back(std::move(*entry));
    } else if (lastCut) {
      loaded.lastLineCut = true;  // a write that never finished
    } else {
      // Any other bad line discards the whole file.
      return LoadedHistory{{}, true, false};
    }
  }
  if (loaded.entries.size() > HISTORY_LIMIT) {
    // With 305 entries the oldest 5 go, leaving the newest 300.
    loaded.entries.erase(loaded.entries.begin(), loaded.entries.end() - HISTORY_LIMIT);
  }
  return loaded;
}

void AddToHistory(std::vector<HistoryEntry>& entries, std::vector<HistoryEntry> added) {
  for (HistoryEntry& entry : added) entries.push_back(std::move(entry));
  if (entries.size() <= HISTORY_LIMIT) return;
  // Copied rather than shifted: moving texts down would hand the larger buffers on and on,
  // and a watcher that runs for months would keep the largest a text ever had in every entry.
  entries = std::vector<HistoryEntry>(entries.end() - HISTORY_LIMIT, entries.end());
}

std::string HistoryFileText(const std::vector<HistoryEntry>& entries) {
  std::string text;
  // Each line carries its own break, so an empty history is empty text.
  for (const HistoryEntry& entry : entries) text += HistoryLine(entry);
  return text;
}

std::u16string HistoryRow(const HistoryEntry& entry) {
  std::u16string row = FromUtf8(entry.time);
  if (entry.kind == KIND_NOTICE) {
    // A notice that never reached the screen is marked in its row.
    row += entry.shown ? u"  提醒  " : u"  提醒(未弹出)  ";
    row += FromUtf8(entry.title);
    row += u": ";
  } else {
    row += u"  状态  ";
  }
  // Line breaks become spaces so an entry stays on one row.
  for (const char16_t c : FromUtf8(entry.text)) row += c == u'\n' ? u' ' : c;
  return row;
}

}  // namespace watch
