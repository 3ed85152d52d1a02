/*
 * Checks the pure start-up helpers the monitor uses while it reads the printer: the words and bar
 * position for each step, which steps show the progress window, the window's layout at several
 * screen scales, and which window a second start brings forward. Each helper is called directly
 * with table rows, so no window or printer is involved.
 */
#include "app/startup_progress.h"

#include <gtest/gtest.h>

#include "tests/support/text.h"

namespace app {
namespace {

using prompts::StartupStep;
using testing_support::Utf8;

// The expected positions fit fixed shares of the bar: 20 for each of the first five steps, 100 to
// 200 across the name reads, and 200 up to 1000 across the option reads, rounded down. For
// example, row 11 of 30 gives 200 + 11 × 800 / 30 = 493.33, shown as 493.
TEST(StartupProgressTest, EachStepHasItsWordsAndMovesTheBarForward) {
  const struct {
    prompts::StartupProgress progress;
    const char* text;
    int position;
  } cases[] = {
      {{StartupStep::Description}, "正在读取打印机描述…", 20},
      {{StartupStep::ParameterTable}, "正在读取参数表…", 40},
      {{StartupStep::ParameterValues}, "正在读取参数…", 60},
      {{StartupStep::Status}, "正在读取打印机状态…", 80},
      {{StartupStep::RowLists}, "正在读取设置项列表…", 100},
      {{StartupStep::ItemNames, 0, 30}, "正在读取设置项名称 1/30…", 100},
      {{StartupStep::ItemNames, 15, 30}, "正在读取设置项名称 16/30…", 150},
      {{StartupStep::ItemNames, 29, 30}, "正在读取设置项名称 30/30…", 196},
      {{StartupStep::OptionTexts, 0, 30}, "正在读取设置项 1/30…", 200},
      {{StartupStep::OptionTexts, 11, 30}, "正在读取设置项 12/30…", 493},
      {{StartupStep::OptionTexts, 29, 30}, "正在读取设置项 30/30…", 973},
      // Counts the sequence never sends still stay on the bar and name no row past the last.
      {{StartupStep::OptionTexts, 31, 30}, "正在读取设置项 30/30…", 1000},
      {{StartupStep::OptionTexts, -4, 30}, "正在读取设置项 1/30…", 200},
      {{StartupStep::OptionTexts, 0, 0}, "正在读取设置项 0/0…", 200},
  };
  // The order check only covers rows with 0 ≤ done ≤ total and total > 0. The out-of-range rows
  // come after the 1000 row and fall back to 200, so including them would fail the check.
  int previous = -1;
  for (const auto& c : cases) {
    const StartupProgressView view = StartupProgressFor(c.progress);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8(view.text), c.text);
    EXPECT_EQ(view.position, c.position);
    EXPECT_GE(view.position, 0);
    EXPECT_LE(view.position, PROGRESS_RANGE);
    // The -4 and 0/0 rows are skipped here but are still checked against their own expected values
    // above.
    if (c.progress.done >= 0 && c.progress.done <= c.progress.total && c.progress.total > 0) {
      EXPECT_GE(view.position, previous) << "the bar never runs back through a start-up";
      previous = view.position;
    }
  }
}

// Probe is the only step listed that keeps the window hidden; the loop covers every other step
// named in the test.
TEST(StartupProgressTest, OnlyTheProbeShowsNothing) {
  EXPECT_FALSE(ShowsStartupProgress(StartupStep::Probe));
  for (StartupStep step : {StartupStep::Description, StartupStep::ParameterTable, StartupStep::ParameterValues,
                           StartupStep::Status, StartupStep::RowLists, StartupStep::ItemNames,
                           StartupStep::OptionTexts}) {
    EXPECT_TRUE(ShowsStartupProgress(step));
  }
}

TEST(StartupProgressTest, LayoutKeepsEveryPartInsideTheWindowAtEveryScale) {
  // At 96 dpi the rectangles are given in full as left, top, right, bottom. The text, bar and
  // button sit 16 pixels in from the sides, and the button is on the right.
  EXPECT_EQ(StartupProgressLayout(96), (ProgressLayout{{0, 0, 400, 112}, {16, 14, 384, 34}, {16, 40, 384, 58},
                                                       {304, 72, 384, 98}}));
  // At every scale, each part must sit strictly inside the client's left, right and bottom edges.
  // The text must lie above the bar and the bar above the button. The top edge is not checked
  // against the client.
  for (int dpi : {96, 120, 144, 192}) {
    const ProgressLayout layout = StartupProgressLayout(dpi);
    SCOPED_TRACE(dpi);
    for (const ui::Rect& part : {layout.text, layout.bar, layout.button}) {
      EXPECT_GT(part.left, layout.client.left);
      EXPECT_LT(part.right, layout.client.right);
      EXPECT_LT(part.bottom, layout.client.bottom);
    }
    EXPECT_LE(layout.text.bottom, layout.bar.top);
    EXPECT_LE(layout.bar.bottom, layout.button.top);
  }
}

// An open box always wins when it is up. With both the main and progress windows visible, the main
// window is chosen. With none visible, nothing is brought forward.
TEST(StartupProgressTest, ASecondStartBringsForwardWhatTheRunningMonitorShows) {
  const struct {
    bool mainVisible, boxOpen, progressVisible;
    ForwardWindow expected;
  } cases[] = {
      {false, false, false, ForwardWindow::None},  // still probing: nothing on screen yet
      {false, false, true, ForwardWindow::Progress},
      {false, true, true, ForwardWindow::Box},  // a start-up box waits in front of the progress
      {true, false, false, ForwardWindow::Main},
      {true, true, false, ForwardWindow::Box},  // the restore question, About's box
      {true, false, true, ForwardWindow::Main},  // the progress window in its last moment
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowToBringForward(c.mainVisible, c.boxOpen, c.progressVisible), c.expected)
        << c.mainVisible << c.boxOpen << c.progressVisible;
  }
}

}  // namespace
}  // namespace app
