// What a user sees while a slow printer is read: the progress window, its cancel, and a second
// start while the first runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"

namespace {

const wchar_t kTitle[] = L"澄岳科技股份有限公司 激光打印机状态监视器V1.0.8";

std::string Latency(int ms) { return "latency_ms = " + std::to_string(ms) + "\n"; }

HWND VisibleProgress(DWORD processId) {
  HWND progress = e2e::FindProgressWindow(processId);
  return progress && IsWindowVisible(progress) ? progress : nullptr;
}

// The static text that says which step is read.
std::wstring StepText(HWND progress) {
  for (HWND child = GetWindow(progress, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (e2e::WindowClass(child) == L"Static") return e2e::WindowText(child);
  }
  return L"<no text>";
}

HWND CancelButton(HWND progress) { return GetDlgItem(progress, IDCANCEL); }

class ProgressWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_CHINESE_CODE_PAGE(); }
};

TEST_F(ProgressWindowTest, ShowsWhileTheSlowPrinterIsReadAndIsGoneWhenTheMainWindowShows) {
  e2e::ProgramRun run({.libraryDir = e2e::SimulatorDir(), .scenario = Latency(15)});
  ASSERT_TRUE(run.Start());
  HWND progress = nullptr;
  ASSERT_TRUE(run.AnswerBoxesUntil([&] { return (progress = VisibleProgress(run.ProcessId())) != nullptr; }));
  EXPECT_FALSE(run.Seen().mainWindowShown) << "the progress window comes first";
  EXPECT_NE(e2e::WindowClass(progress), L"#32770") << "tools watching the program would take it for a box";
  EXPECT_EQ(e2e::WindowText(progress), kTitle);
  EXPECT_EQ(GetWindow(progress, GW_OWNER), nullptr);
  EXPECT_EQ(e2e::WindowText(CancelButton(progress)), L"取消");
  EXPECT_EQ(StepText(progress).rfind(L"正在读取", 0), 0u) << e2e::Narrow(StepText(progress));

  // Every step it shows on the way, until the main window is up.
  std::vector<std::wstring> steps;
  bool progressWithMain = false;
  HWND mainWindow = nullptr;
  ASSERT_TRUE(run.AnswerBoxesUntil([&] {
    if (HWND shown = VisibleProgress(run.ProcessId())) {
      const std::wstring step = StepText(shown);
      if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    mainWindow = run.FindMainWindow();
    if (mainWindow && IsWindowVisible(mainWindow)) {
      progressWithMain = VisibleProgress(run.ProcessId()) != nullptr;
      return true;
    }
    return false;
  }));
  EXPECT_FALSE(progressWithMain) << "the progress window is still up beside the main window";
  EXPECT_TRUE(e2e::Eventually([&] { return e2e::FindProgressWindow(run.ProcessId()) == nullptr; }, 2000))
      << "the hidden progress window is never destroyed";
  EXPECT_TRUE(run.Seen().boxes.empty());
  // The built-in printer has twelve settings rows: the last one's reads are shown.
  std::string seenSteps;
  for (const std::wstring& step : steps) seenSteps += e2e::Narrow(step) + " | ";
  EXPECT_NE(std::find(steps.begin(), steps.end(), L"正在读取设置项 12/12…"), steps.end()) << seenSteps;
  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
}

TEST_F(ProgressWindowTest, AnswersBetweenTwoReadsAndCancelEndsTheProgramSendingNothingMore) {
  // Each operation is an open and a request: 600 ms a cycle.
  constexpr int kLatencyMs = 300;
  e2e::ProgramRun run({.libraryDir = e2e::SimulatorDir(), .scenario = Latency(kLatencyMs)});
  ASSERT_TRUE(run.Start());
  HWND progress = nullptr;
  ASSERT_TRUE(e2e::Eventually([&] { return (progress = VisibleProgress(run.ProcessId())) != nullptr; }));

  // Without its messages handled between two reads it would answer only once start-up is done,
  // some thirty seconds on; a cycle and a margin for a busy machine is the bound.
  const ULONGLONG sent = GetTickCount64();
  DWORD_PTR ignored = 0;
  EXPECT_TRUE(SendMessageTimeoutW(progress, WM_NULL, 0, 0, SMTO_NORMAL, 4 * kLatencyMs, &ignored))
      << "no answer within " << GetTickCount64() - sent << " ms";

  const std::size_t beforeClick = run.TraceLines().size();
  HWND cancel = CancelButton(progress);
  RECT at{};
  GetWindowRect(cancel, &at);
  SetForegroundWindow(progress);
  e2e::ClickAt(POINT{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
  ASSERT_TRUE(run.WaitForExit(10 * kLatencyMs)) << "cancel did not end the program";
  const e2e::Observation& seen = run.RunToExit();
  EXPECT_EQ(seen.exitCode, 0u);
  EXPECT_FALSE(seen.mainWindowShown);
  EXPECT_TRUE(seen.boxes.empty());
  // The operation under way (an open and its request) finishes; nothing follows it.
  const std::vector<std::string> trace = run.TraceLines();
  EXPECT_LE(trace.size(), beforeClick + 2);
  EXPECT_LT(trace.size(), 10u);
}

// A second start finds the first holding the session's mutex: it loads no port library, brings
// the first forward and ends with 0. Two programs run at once here, each in a folder and with a
// trace of its own.
TEST_F(ProgressWindowTest, ASecondStartBringsTheFirstForwardAndSendsNothing) {
  const struct {
    const char* name;
    int latencyMs;
    bool whileStarting;  // during the first's start-up, while its progress window shows
  } cases[] = {{"main window", 0, false}, {"progress window", 300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ProgramRun first({.libraryDir = e2e::SimulatorDir(), .scenario = Latency(c.latencyMs)});
    ASSERT_TRUE(first.Start());
    HWND expected = nullptr;
    if (c.whileStarting) {
      ASSERT_TRUE(e2e::Eventually([&] { return (expected = VisibleProgress(first.ProcessId())) != nullptr; }));
    } else {
      ASSERT_NE(expected = first.WaitForMainWindow(), nullptr);
    }
    // Something else takes the foreground meanwhile.
    HWND other = CreateWindowExW(0, L"Static", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(e2e::Eventually([&] { return GetForegroundWindow() == other; }, 5000));
    const std::size_t firstTrace = first.TraceLines().size();

    e2e::ProgramRun second({.libraryDir = e2e::SimulatorDir(), .scenario = Latency(c.latencyMs)});
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.Seen().exitCode, 0u);
    EXPECT_TRUE(second.TraceLines().empty()) << "the second start reached the port: " << second.TraceLines().front();
    EXPECT_TRUE(e2e::Eventually([&] { return GetForegroundWindow() == expected; }, 5000));
    if (!c.whileStarting) EXPECT_EQ(first.TraceLines().size(), firstTrace) << "the first was made to read";
    DestroyWindow(other);
  }
}

}  // namespace
