/*
 * Checks that PollSchedule backs off and waits out the monitor window, and that ParseWatchOptions
 * keeps --interval within its bounds, mostly through tables of inputs and the values they must
 * produce. Each schedule row builds a fresh PollSchedule, feeds it that row's poll results in
 * order and compares the whole list of waits at once, so one wrong step shows as a mismatched
 * vector tagged with the row's interval.
 */
#include "watch/poll_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace watch {
namespace {

// In the second row each failure doubles the 30 s interval, giving 60, 120 and 240. The next
// doubling, 480, is held at the 300 the table expects as the cap. One success returns the wait to
// 30 and clears the count, so the next failure waits 60 again.
TEST(PollScheduleTest, BacksOffWhileThePortStaysShutAndReturnsOnceItOpens) {
  const struct {
    int interval;
    std::vector<bool> opened;
    std::vector<int> waits;
  } cases[] = {
      {30, {true, true}, {30, 30}},
      {30, {false, false, false, false, false, true, false}, {60, 120, 240, 300, 300, 30, 60}},
      {5, {false, false, false, false, false, false, false, false}, {10, 20, 40, 80, 160, 300, 300, 300}},
      {200, {false, false, true}, {300, 300, 200}},
      // An interval beyond the cap is never shortened by a failure.
      {3600, {false, false, true}, {3600, 3600, 3600}},
  };
  for (const auto& c : cases) {
    PollSchedule schedule(c.interval);
    std::vector<int> waits;
    for (const bool opened : c.opened) waits.push_back(schedule.Polled(opened));
    EXPECT_EQ(waits, c.waits) << "interval " << c.interval;
  }
}

TEST(PollScheduleTest, ManyFailuresStayAtTheCap) {
  PollSchedule schedule(5);
  // ASSERT stops at the first wait over the cap, so a broken cap reports one failure rather than a
  // thousand. The counter must keep counting past the cap: 1000 failures plus the extra call make
  // 1001.
  for (int i = 0; i < 1000; ++i) ASSERT_LE(schedule.Polled(false), BACKOFF_CAP_SECONDS) << "failure " << i + 1;
  EXPECT_EQ(schedule.Polled(false), BACKOFF_CAP_SECONDS);
  EXPECT_EQ(schedule.FailedInARow(), 1001);
  EXPECT_EQ(schedule.Polled(true), 5);
}

TEST(PollScheduleTest, NeverPollsWhileTheMonitorWindowRuns) {
  PollSchedule schedule(30);
  // Due(true) stands for a monitor window that is running: no poll is due, and the next check
  // comes after MONITOR_CHECK_SECONDS.
  EXPECT_EQ(schedule.Due(true), (ScheduleStep{false, MONITOR_CHECK_SECONDS}));
  // The failures before the monitor came are not forgotten, and polls resume at once after it.
  schedule.Polled(false);
  EXPECT_EQ(schedule.Due(true), (ScheduleStep{false, MONITOR_CHECK_SECONDS}));
  EXPECT_EQ(schedule.Due(false), (ScheduleStep{true, 0}));
  // The failure before the window and this one make two in a row, so 30 is doubled twice to 120.
  EXPECT_EQ(schedule.Polled(false), 120);
}

// The table accepts 5 through 3600 and defaults to 30. Out-of-range, malformed, empty,
// overflowing, missing and unknown values must each give an error whose message is not empty.
TEST(WatchOptionsTest, IntervalWithinItsBounds) {
  const struct {
    std::vector<std::u16string> args;
    int interval;  // -1: refused
    bool help = false;
  } cases[] = {
      {{}, 30},
      {{u"--interval", u"5"}, 5},
      {{u"--interval=3600"}, 3600},
      {{u"--interval", u"4"}, -1},
      {{u"--interval", u"3601"}, -1},
      {{u"--interval", u"0"}, -1},
      {{u"--interval", u"-5"}, -1},
      {{u"--interval", u"1e3"}, -1},
      {{u"--interval", u""}, -1},
      {{u"--interval", u"99999999999999"}, -1},
      {{u"--interval"}, -1},
      {{u"--interval="}, -1},
      {{u"--intervals=10"}, -1},
      {{u"--frobnicate"}, -1},
      {{u"--help"}, 30, true},
      {{u"/?"}, 30, true},
  };
  for (const auto& c : cases) {
    const ParsedOptions parsed = ParseWatchOptions(c.args);
    // Each UTF-16 unit is narrowed to a char, which is enough for the ASCII arguments in the
    // table.
    const std::string name = c.args.empty() ? "(none)" : std::string(c.args[0].begin(), c.args[0].end());
    if (c.interval < 0) {
      EXPECT_TRUE(parsed.error) << name;
      // The message is read only when an error is set, so a failed EXPECT_TRUE does not go on to
      // read an empty error.
      if (parsed.error) {
        EXPECT_FALSE(parsed.error->empty()) << name;
      }
    } else {
      EXPECT_FALSE(parsed.error) << name;
      EXPECT_EQ(parsed.options.intervalSeconds, c.interval) << name;
      EXPECT_EQ(parsed.options.help, c.help) << name;
    }
  }
}

}  // namespace
}  // namespace watch
