// What the watcher makes of each status-words poll: the state its icon shows, and the
// notifications it raises. A fault is announced only once it has been seen at two polls in a
// row, the rated life once it is reached; each once until it clears. Pausing and muting keep
// notifications off the screen, never out of the history.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"

namespace watch {

// What one poll read. Connected when the port opened and the reply reached the fault word.
struct Reading {
  bool connected = false;
  printerdata::StatusWordStore words{};
  std::int32_t wordCount = 0;
};
Reading ReadingFromReply(printer_link::PortState state, std::span<const std::uint8_t> reply);

enum class IconState { Normal, Warning, Fault, NotConnected };
// The name the history file gives it.
const char* StateName(IconState state);

struct StateShown {
  IconState state = IconState::NotConnected;
  std::u16string tooltip;
  friend bool operator==(const StateShown&, const StateShown&) = default;
};
StateShown StateFromReading(const Reading& reading);

inline constexpr char16_t TOOLTIP_NORMAL[] = u"打印机正常";
inline constexpr char16_t TOOLTIP_LIFE[] = u"硒鼓寿命将到";
inline constexpr char16_t TOOLTIP_NOT_CONNECTED[] = u"未连接打印机";
inline constexpr char16_t NOTICE_FAULT_TITLE[] = u"打印机故障";
inline constexpr char16_t NOTICE_LIFE_TITLE[] = u"硒鼓寿命将到";

// The notification area's limits, in UTF-16 units without the terminator.
inline constexpr std::size_t TOOLTIP_MAX = 127;
inline constexpr std::size_t TITLE_MAX = 63;
inline constexpr std::size_t NOTICE_TEXT_MAX = 255;
// Cut to at most `max` units, never between the halves of a surrogate pair.
std::u16string FitText(std::u16string_view text, std::size_t max);

enum class NoticeKind { Fault, TonerLife };
struct Notice {
  NoticeKind kind = NoticeKind::Fault;
  std::u16string title;
  std::u16string text;
  bool show = true;  // false while notifications are paused or muted: recorded, not shown
  friend bool operator==(const Notice&, const Notice&) = default;
};

struct PollOutcome {
  StateShown shown;
  bool changed = false;  // the state or its tooltip differs from the last poll's (or this is the first)
  std::vector<Notice> notices;
};

inline constexpr std::int64_t PAUSE_SECONDS = 3600;

class AlertLogic {
 public:
  // `now` in seconds on any clock that does not go back.
  PollOutcome Apply(const Reading& reading, std::int64_t now);

  void PauseForAnHour(std::int64_t now) { pausedUntil_ = now + PAUSE_SECONDS; }
  void Resume() { pausedUntil_.reset(); }
  bool Paused(std::int64_t now) const { return pausedUntil_ && now < *pausedUntil_; }
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  // The state the icon shows; none before the first poll.
  const std::optional<StateShown>& Shown() const { return shown_; }

 private:
  std::optional<StateShown> shown_;
  std::uint32_t previousFaults_ = 0;  // the faults of the last connected poll
  std::uint32_t announcedFaults_ = 0;
  bool lifeAnnounced_ = false;
  std::optional<std::int64_t> pausedUntil_;
  bool muted_ = false;
};

}  // namespace watch
