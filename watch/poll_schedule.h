// When the watcher polls: at its interval; backing off, doubling up to five minutes, while the
// port does not open; never while the monitor window runs, which it checks for at short
// intervals and which costs the printer nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace watch {

inline constexpr int DEFAULT_INTERVAL_SECONDS = 30;
inline constexpr int MIN_INTERVAL_SECONDS = 5;
inline constexpr int MAX_INTERVAL_SECONDS = 3600;
inline constexpr int BACKOFF_CAP_SECONDS = 300;
inline constexpr int MONITOR_CHECK_SECONDS = 5;

struct ScheduleStep {
  bool poll = false;    // poll now, then ask Polled for the wait
  int waitSeconds = 0;  // when not polling: until the next look
  friend bool operator==(const ScheduleStep&, const ScheduleStep&) = default;
};

class PollSchedule {
 public:
  explicit PollSchedule(int intervalSeconds) : interval_(intervalSeconds) {}

  // A poll falls due (the timer, or a person asked for one).
  ScheduleStep Due(bool monitorRunning) const;
  // A poll was made; the wait until the next one.
  int Polled(bool portOpened);
  int FailedInARow() const { return failures_; }

 private:
  int interval_;
  int failures_ = 0;
};

struct WatchOptions {
  int intervalSeconds = DEFAULT_INTERVAL_SECONDS;
  bool help = false;
};
struct ParsedOptions {
  WatchOptions options;
  std::optional<std::u16string> error;  // what was wrong, for the person; the exit code is then 2
};
// The arguments after the program's name: --interval SECONDS (or --interval=SECONDS), --help.
ParsedOptions ParseWatchOptions(const std::vector<std::u16string>& args);
std::u16string WatchUsage();

}  // namespace watch
