/*
 * Decides when the watcher polls the printer and parses its command line. Due skips polling while
 * the monitor runs, and Polled gives the wait before the next poll, doubling it after failed
 * attempts. ParseWatchOptions checks the interval against its limits, with ParseSeconds reading
 * the digits.
 */
#include "watch/poll_schedule.h"

#include <algorithm>

#include "base/text_format.h"

namespace watch {

ScheduleStep PollSchedule::Due(bool monitorRunning) const {
  // While the monitor runs, no poll; check again after MONITOR_CHECK_SECONDS.
  if (monitorRunning) return {false, MONITOR_CHECK_SECONDS};
  return {true, 0};
}

int PollSchedule::Polled(bool portOpened) {
  if (portOpened) {
    failures_ = 0;
    return interval_;
  }
  ++failures_;
  // Never sooner than the interval, and never later than the cap unless the interval is.
  long long wait = interval_;
  // Doubles once per consecutive failure and stops at the cap, so long long never overflows: an
  // interval of 60 and 3 failures gives 480, if the cap allows.
  for (int i = 0; i < failures_ && wait < BACKOFF_CAP_SECONDS; ++i) wait *= 2;
  return static_cast<int>(std::max<long long>(interval_, std::min<long long>(wait, BACKOFF_CAP_SECONDS)));
}

namespace {

std::optional<int> ParseSeconds(std::u16string_view text) {
  // At most nine digits keep the value within int. Signs, spaces and an empty value are refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

std::u16string WatchUsage() {
  return base::Format(u"printer-watch [--interval SECONDS]\n\n--interval SECONDS  每隔多少秒检查一次打印机 (%d 到 %d，默认 %d)",
                      {MIN_INTERVAL_SECONDS, MAX_INTERVAL_SECONDS, DEFAULT_INTERVAL_SECONDS});
}

ParsedOptions ParseWatchOptions(const std::vector<std::u16string>& args) {
  ParsedOptions parsed;
  constexpr std::u16string_view INTERVAL = u"--interval";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::u16string_view arg = args[i];
    if (arg == u"--help" || arg == u"-h" || arg == u"/?") {
      parsed.options.help = true;
      continue;
    }
    std::optional<std::u16string_view> value;
    if (arg == INTERVAL) {
      if (i + 1 >= args.size()) {
        parsed.error = u"--interval 需要一个秒数";
        return parsed;
      }
      value = args[++i];
    } else if (arg.starts_with(INTERVAL) && arg.size() > INTERVAL.size() && arg[INTERVAL.size()] == u'=') {
      value = arg.substr(INTERVAL.size() + 1);
    } else {
      parsed.error = base::Format(u"未知的参数: %s", {arg});
      return parsed;
    }
    const std::optional<int> seconds = ParseSeconds(*value);
    if (!seconds || *seconds < MIN_INTERVAL_SECONDS || *seconds > MAX_INTERVAL_SECONDS) {
      parsed.error = base::Format(u"--interval 应在 %d 到 %d 秒之间: %s",
                                  {MIN_INTERVAL_SECONDS, MAX_INTERVAL_SECONDS, *value});
      return parsed;
    }
    // A later interval overrides an earlier one; a help flag does not stop parsing.
    parsed.options.intervalSeconds = *seconds;
  }
  return parsed;
}

}  // namespace watch
