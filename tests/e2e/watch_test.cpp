// The notification-area watcher with the simulated printer: its icon, its polls as the
// simulator's trace records them, and its history file. Wine may show no notification area on
// the test's screen, so the tests hold the program to what it records.
#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/instance_names.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"
#include "tools/printer_watch/watch_ids.h"

namespace {

using e2e::Eventually;

// Scenario text that sets two status words; the first poll is expected to record it as a "fault"
// state, both in the first test and in the history test.
const char kCoverOpen[] = "status.word 2 = 0x10\nstatus.word 8 = 27\n";
// Only a comment line, so the simulator keeps its built-in answers; the tests expect a "normal"
// state from it.
const char kHealthy[] = "# the built-in printer\n";

// The watcher's history file under the user's LocalAppData, created if absent by KF_FLAG_CREATE;
// the path is copied before CoTaskMemFree frees the shell's string.
std::filesystem::path HistoryFile() {
  PWSTR base = nullptr;
  SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &base);
  std::filesystem::path path = std::filesystem::path(base) / printer_watch::DATA_FOLDER / printer_watch::HISTORY_FILE;
  CoTaskMemFree(base);
  return path;
}

// Binary mode keeps the bytes as written; a missing file gives an empty string, so checks on it
// fail and Eventually keeps waiting.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A trailing newline adds no empty line, and a last line without one is still returned, so "a\nb"
// and "a\nb\n" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Counts lines that contain `part`, not occurrences: a line holding it twice counts once.
std::size_t Count(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Polls as the trace shows them: each is OpenUSBPort and then the status words, nothing else.
std::size_t Polls(const e2e::ProgramRun& run) { return Count(run.TraceLines(), "OpenUSBPort"); }

// NIM_MODIFY with nothing to change succeeds only for an icon that is there.
bool IconPresent(HWND window) {
  // No uFlags are set, so NIM_MODIFY asks to change nothing.
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = printer_watch::TRAY_ICON_ID;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Holds the running watcher and its window; a test that ends the watcher itself clears window_ so
// TearDown does not post a second exit.
class WatchTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test starts with no history and no set-aside copy; the error_code overload keeps an
    // absent file from throwing.
    ASSERT_CHINESE_CODE_PAGE();
    std::error_code ignored;
    std::filesystem::remove(HistoryFile(), ignored);
    std::filesystem::remove(HistoryFile().string() + ".damaged", ignored);
  }

  void TearDown() override {
    // Only a watcher still showing its window is told to exit, and it must end with code 0.
    if (run_ && window_ && IsWindow(window_)) {
      PostMessageW(window_, WM_COMMAND, IDM_EXIT, 0);
      EXPECT_TRUE(run_->WaitForExit()) << "the watcher did not end on 退出";
      EXPECT_EQ(run_->Seen().exitCode, 0u);
    }
  }

  // Starts the watcher with the simulated printer beside it; false when its window never came.
  bool Start(const std::string& scenario, const std::wstring& arguments = L"--interval 3600") {
    // An hour's interval means that after the first poll at start, only IDM_CHECK_NOW makes the
    // watcher poll within a test.
    e2e::ProgramSetup setup;
    setup.program = e2e::WatcherPath();
    setup.libraryDir = e2e::SimulatorDir();
    setup.scenario = scenario;
    setup.arguments = arguments;
    run_ = std::make_unique<e2e::ProgramRun>(setup);
    if (!run_->Start()) return false;
    // window_ is set inside the check, so it holds the found window once Eventually succeeds.
    return Eventually([&] {
      window_ = FindWatcherWindow(run_->ProcessId());
      return window_ != nullptr;
    });
  }

  static HWND FindWatcherWindow(DWORD processId) {
    for (HWND window : e2e::TopLevelWindows(processId)) {
      wchar_t name[256] = {};
      // Class names longer than the buffer are truncated by GetClassNameW and then fail the
      // comparison.
      GetClassNameW(window, name, 256);
      if (std::wstring(name) == printer_watch::WINDOW_CLASS) return window;
    }
    return nullptr;
  }

  // Reads the file afresh on each call, so checks inside Eventually see newly appended lines.
  std::vector<std::string> History() const { return Lines(ReadFile(HistoryFile())); }
  bool HistoryHas(const std::string& part, std::size_t times = 1) const { return Count(History(), part) >= times; }

  // Posted, not sent: the command has not run on return, so the tests wait for its effect with
  // Eventually.
  void Command(int id) const { PostMessageW(window_, WM_COMMAND, static_cast<WPARAM>(id), 0); }

  std::unique_ptr<e2e::ProgramRun> run_;
  HWND window_ = nullptr;
};

// A fault seen at the first poll gets only a state record; the notice comes when the second poll
// sees it again, and later polls announce nothing.
TEST_F(WatchTest, AScriptedFaultReachesTheHistoryAsANotificationAtTheSecondPoll) {
  ASSERT_TRUE(Start(kCoverOpen));
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("kind":"state","state":"fault","text":"激光机上盖开启，请关闭！27")"); }))
      << ReadFile(HistoryFile());
  EXPECT_TRUE(IconPresent(window_)) << "no icon in the notification area";
  // Seen once: not yet announced.
  EXPECT_EQ(Count(History(), R"("kind":"notice")"), 0u);
  EXPECT_EQ(Polls(*run_), 1u);

  Command(IDM_CHECK_NOW);  // the interval is an hour: only the command can poll now
  ASSERT_TRUE(Eventually([&] {
    return HistoryHas(R"("kind":"notice","state":"fault","title":"打印机故障","text":"激光机上盖开启，请关闭！27","shown":true)");
  })) << ReadFile(HistoryFile());
  EXPECT_EQ(Polls(*run_), 2u);

  // Still set: nothing more is announced.
  Command(IDM_CHECK_NOW);
  ASSERT_TRUE(Eventually([&] { return Polls(*run_) == 3; }));
  Command(IDM_CHECK_NOW);
  ASSERT_TRUE(Eventually([&] { return Polls(*run_) == 4; }));
  EXPECT_EQ(Count(History(), R"("kind":"notice")"), 1u) << ReadFile(HistoryFile());

  // Each poll is one operation: the port opened, the status words read, nothing else.
  const std::vector<std::string> trace = run_->TraceLines();
  // Four polls, each one OpenUSBPort line and one UsbPrinterGetCmd line: 4 × 2 = 8.
  EXPECT_EQ(trace.size(), 8u);
  EXPECT_EQ(Count(trace, "UsbPrinterGetCmd 17 00 04 capacity=80"), 4u);
}

// Unlike the fault, the toner warning is announced at the first poll; a port that will not open is
// recorded as a state but never announced.
TEST_F(WatchTest, TheRatedLifeIsAnnouncedAtOnceAndNotConnectedNever) {
  ASSERT_TRUE(Start("toner.printed_a4 = 3000\n"));
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("title":"硒鼓寿命将到","text":"硒鼓寿命将到! 请更换原厂硒鼓!","shown":true)"); }))
      << ReadFile(HistoryFile());
  EXPECT_TRUE(HistoryHas(R"("kind":"state","state":"warning","text":"硒鼓寿命将到")"));

  // The simulator reads its scenario at the start of every operation, so the next poll sees the
  // refused open.
  run_->RewriteScenario("open = 0\n");
  Command(IDM_CHECK_NOW);
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("kind":"state","state":"not-connected","text":"未连接打印机")"); }));
  Command(IDM_CHECK_NOW);
  // Polls count OpenUSBPort lines, so the two refused opens still count: 1 + 2 = 3.
  ASSERT_TRUE(Eventually([&] { return Polls(*run_) == 3; }));
  EXPECT_EQ(Count(History(), R"("kind":"notice")"), 1u) << ReadFile(HistoryFile());
  // The port did not open: nothing was asked of it.
  EXPECT_EQ(Count(run_->TraceLines(), "UsbPrinterGetCmd"), 1u);
}

TEST_F(WatchTest, NoPollWhileTheMonitorWindowRunsAndPollsResumeWhenItEnds) {
  // The monitor window's single-instance name, held here as the monitor holds it.
  HANDLE monitor = CreateMutexW(nullptr, TRUE, reinterpret_cast<const wchar_t*>(platform::MONITOR_INSTANCE_MUTEX));
  ASSERT_NE(monitor, nullptr);
  ASSERT_TRUE(Start(kHealthy));
  Command(IDM_CHECK_NOW);
  // A fixed wait, since the test checks that nothing happens; no poll and no state may appear in
  // it.
  Sleep(2000);
  EXPECT_EQ(Polls(*run_), 0u);
  EXPECT_FALSE(HistoryHas(R"("kind":"state")"));

  // Releasing the name is enough: the watcher polls once without a further command.
  CloseHandle(monitor);
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("kind":"state","state":"normal","text":"打印机正常")"); }))
      << ReadFile(HistoryFile());
  EXPECT_EQ(Polls(*run_), 1u);
}

TEST_F(WatchTest, ASecondStartExitsZeroAndLeavesTheFirstRunning) {
  ASSERT_TRUE(Start(kHealthy));
  // No scenario is given to the second start; it must exit 0 with no boxes and no trace, and the
  // first window must remain.
  e2e::ProgramSetup second;
  second.program = e2e::WatcherPath();
  second.libraryDir = e2e::SimulatorDir();
  e2e::ProgramRun secondRun(second);
  ASSERT_TRUE(secondRun.Start());
  const e2e::Observation& seen = secondRun.RunToExit();
  ASSERT_TRUE(seen.exited);
  EXPECT_EQ(seen.exitCode, 0u);
  EXPECT_TRUE(seen.boxes.empty());
  EXPECT_TRUE(secondRun.TraceLines().empty()) << "the second watcher polled";
  EXPECT_TRUE(IsWindow(window_));
}

TEST_F(WatchTest, ExitRemovesTheIcon) {
  ASSERT_TRUE(Start(kHealthy));
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("kind":"state")"); }));
  ASSERT_TRUE(IconPresent(window_));
  // Kept because the watcher's window is gone after exit; IconPresent still needs the handle.
  HWND window = window_;
  Command(IDM_EXIT);
  ASSERT_TRUE(run_->WaitForExit());
  EXPECT_EQ(run_->Seen().exitCode, 0u);
  EXPECT_FALSE(IconPresent(window));
  window_ = nullptr;
}

TEST_F(WatchTest, RunAtLogonIsTheUsersOwnRunKeyAndOptIn) {
  constexpr wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // The value is removed first so the check below starts from no entry.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, printer_watch::RUN_VALUE_NAME);
  ASSERT_TRUE(Start(kHealthy));
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("kind":"state")"); }));
  const auto value = [&] {
    wchar_t text[1024] = {};
    // RegGetValueW takes the size in bytes, hence sizeof rather than the element count.
    DWORD size = sizeof text;
    // Any failure, including a missing value, reads as empty.
    if (RegGetValueW(HKEY_CURRENT_USER, kRun, printer_watch::RUN_VALUE_NAME, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
      return std::wstring();
    }
    return std::wstring(text);
  };
  EXPECT_EQ(value(), L"") << "set without being asked";
  Command(IDM_RUN_AT_LOGON);
  ASSERT_TRUE(Eventually([&] { return !value().empty(); }));
  // The quoted full path of the program; compared without regard to case.
  const std::wstring expected = L"\"" + run_->Folder() + L"\\printer-watch.exe\"";
  EXPECT_EQ(_wcsicmp(value().c_str(), expected.c_str()), 0) << e2e::Narrow(value());
  Command(IDM_RUN_AT_LOGON);
  EXPECT_TRUE(Eventually([&] { return value().empty(); }));
}

// A cut-off last line is dropped and the rest kept in place; damage before the end sets the whole
// file aside under ".damaged" and starts a new history.
TEST_F(WatchTest, TheHistorySurvivesATruncatedLastLineAndSetsADamagedFileAside) {
  const std::string old = R"({"time":"2026-01-01 08:00:00","kind":"state","state":"normal","text":"打印机正常","shown":true})" "\n";
  std::filesystem::create_directories(HistoryFile().parent_path());
  std::ofstream(HistoryFile(), std::ios::binary) << old << R"({"time":"2026-01-01 08:00:30","kind":"no)";
  ASSERT_TRUE(Start(kCoverOpen));
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("state":"fault")"); })) << ReadFile(HistoryFile());
  std::vector<std::string> lines = History();
  // The old line plus the new fault state; the partial line is gone.
  ASSERT_EQ(lines.size(), 2u) << ReadFile(HistoryFile());
  EXPECT_EQ(lines[0] + "\n", old);
  EXPECT_FALSE(std::filesystem::exists(HistoryFile().string() + ".damaged"));
  Command(IDM_EXIT);
  ASSERT_TRUE(run_->WaitForExit());
  window_ = nullptr;

  // Damage in the middle: set aside whole, and a new history begun.
  const std::string damaged = old + "garbage\n" + old;
  std::ofstream(HistoryFile(), std::ios::binary | std::ios::trunc) << damaged;
  ASSERT_TRUE(Start(kCoverOpen));
  ASSERT_TRUE(Eventually([&] { return HistoryHas(R"("state":"fault")"); })) << ReadFile(HistoryFile());
  // Only the new fault record, since the damaged file was moved aside whole.
  EXPECT_EQ(History().size(), 1u) << ReadFile(HistoryFile());
  EXPECT_EQ(ReadFile(HistoryFile().string() + ".damaged"), damaged);
}

}  // namespace
