// Times the real program under Wine for scripts/bench: from process start until the main
// window is shown, and one refresh of the status page, against the simulated printer with a
// given per-call latency.
//
// Usage: bench_driver SCENARIO RUNS LATENCY_MS...
// For each latency it prints one line per measurement:
//   wine start-up latency=1 calls=2009 runs=5 median_ms=2412.3
//
// Usage: bench_driver --first-window NAME SCENARIO|- RUNS WITH_MAIN LATENCY_MS...
// Times, from process start, the first visible window of the program and (WITH_MAIN 1) its
// main window, beside the same figure for a bare program of ours that only shows a window:
//   first-window printer=NAME latency=10 runs=3 floor_ms=61.2 first_ms=95.0 main_ms=1830.4
// (main_ms=- without the main window). SCENARIO - is the built-in printer.
// The calls are counted from the simulator's trace in a run of their own; the timed runs write
// no trace, whose file appends would otherwise be counted as the program's time.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"

namespace {

using Clock = std::chrono::steady_clock;

// A start-up of the largest printer at a slow latency takes seconds; this only bounds a hang.
constexpr ULONGLONG kStartUpLimitMs = 300000;
constexpr DWORD kRefreshLimitMs = 60000;
constexpr DWORD kSettleMs = 300;

struct Times {
  double startUpMs = 0;
  double refreshMs = 0;
};

struct Counts {
  std::size_t startUp = 0;
  std::size_t refresh = 0;
};

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::size_t PortCalls(const std::vector<std::string>& trace) {
  return static_cast<std::size_t>(std::count_if(trace.begin(), trace.end(), [](const std::string& line) {
    for (const char* entry : {"OpenUSBPort ", "UsbPrinterGetCmd ", "UsbPrinterSetCmd ", "PrinterWriteUsb "}) {
      if (line.rfind(entry, 0) == 0) return true;
    }
    return false;
  }));
}

// Polls often: the wait ends within a millisecond of the window being shown.
HWND WaitForMainWindow(DWORD processId) {
  const ULONGLONG end = GetTickCount64() + kStartUpLimitMs;
  while (GetTickCount64() < end) {
    for (HWND window : e2e::TopLevelWindows(processId)) {
      if (!IsWindowVisible(window) || !e2e::IsDialog(window)) continue;
      if (e2e::IsMainWindow(window)) return window;
      // The largest printer raises no message box; one here means the run measures something else.
      std::fprintf(stderr, "bench_driver: unexpected box: %s\n", e2e::Narrow(e2e::ReadMessageBox(window).text).c_str());
      return nullptr;
    }
    Sleep(1);
  }
  return nullptr;
}

// The page handles the click synchronously, so the sent message returns when the refresh is
// done; the button's state is checked as a user would see it.
bool Refresh(HWND mainWindow) {
  HWND page = e2e::StatusPage(mainWindow);
  HWND button = page ? GetDlgItem(page, IDC_REFRESH_STATUS) : nullptr;
  if (!button || !IsWindowEnabled(button)) return false;
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutW(page, WM_COMMAND, MAKEWPARAM(IDC_REFRESH_STATUS, BN_CLICKED), reinterpret_cast<LPARAM>(button),
                           SMTO_NORMAL, kRefreshLimitMs, &ignored)) {
    return false;
  }
  const ULONGLONG end = GetTickCount64() + kRefreshLimitMs;
  while (!IsWindowEnabled(button)) {
    if (GetTickCount64() >= end) return false;
    Sleep(1);
  }
  return true;
}

void Close(e2e::ProgramRun& run, HWND mainWindow) {
  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  run.WaitForExit();
}

// One run of the program. With `counts` the simulator traces and the calls are counted.
std::optional<Times> RunOnce(const std::string& scenario, Counts* counts) {
  e2e::ProgramRun run({e2e::SimulatorDir(), scenario});
  if (!counts) SetEnvironmentVariableW(L"PRINTER_SIM_TRACE", nullptr);
  Times times;
  const Clock::time_point start = Clock::now();
  if (!run.Start()) return std::nullopt;
  HWND mainWindow = WaitForMainWindow(run.ProcessId());
  if (!mainWindow) return std::nullopt;
  times.startUpMs = Milliseconds(Clock::now() - start);
  if (counts) counts->startUp = PortCalls(run.TraceLines());

  // A fresh window still paints; the refresh is timed from a window that has settled.
  Sleep(kSettleMs);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, kRefreshLimitMs, &ignored);
  const Clock::time_point clicked = Clock::now();
  if (!Refresh(mainWindow)) return std::nullopt;
  times.refreshMs = Milliseconds(Clock::now() - clicked);
  if (counts) counts->refresh = PortCalls(run.TraceLines()) - counts->startUp;
  Close(run, mainWindow);
  return times;
}

// From process start to its first visible top-level window and, when asked, to the main
// window; the program is ended after. Negative: never seen.
struct FirstWindow {
  double firstMs = -1;
  double mainMs = -1;
};

std::optional<FirstWindow> TimeFirstWindow(const e2e::ProgramSetup& setup, bool withMain) {
  e2e::ProgramRun run(setup);
  SetEnvironmentVariableW(L"PRINTER_SIM_TRACE", nullptr);
  FirstWindow times;
  const Clock::time_point start = Clock::now();
  if (!run.Start()) return std::nullopt;
  const ULONGLONG end = GetTickCount64() + kStartUpLimitMs;
  while (GetTickCount64() < end) {
    for (HWND window : e2e::TopLevelWindows(run.ProcessId())) {
      if (!IsWindowVisible(window)) continue;
      const double now = Milliseconds(Clock::now() - start);
      if (times.firstMs < 0) times.firstMs = now;
      if (e2e::IsMainWindow(window)) times.mainMs = now;
    }
    if (times.firstMs >= 0 && (!withMain || times.mainMs >= 0)) break;
    Sleep(1);
  }
  if (times.firstMs < 0 || (withMain && times.mainMs < 0)) return std::nullopt;
  // The destructor ends the program and waits for it: the next run finds the session free.
  return times;
}

}  // namespace

int FirstWindowMain(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: bench_driver --first-window NAME SCENARIO|- RUNS WITH_MAIN LATENCY_MS...\n");
    return 2;
  }
  const std::string name = argv[2];
  const std::string scenario = std::string(argv[3]) == "-" ? "" : e2e::ReadWholeFile(argv[3]);
  const int runs = std::atoi(argv[4]);
  const bool withMain = std::atoi(argv[5]) != 0;
  for (int a = 6; a < argc; ++a) {
    const int latency = std::atoi(argv[a]);
    const std::string withLatency = scenario + "\nlatency_ms = " + std::to_string(latency) + "\n";
    std::vector<double> floor, first, main;
    for (int r = 0; r < runs; ++r) {
      const std::optional<FirstWindow> bare =
          TimeFirstWindow({.installedProgram = e2e::ToWindowsPath(BENCH_FLOOR_PATH)}, false);
      const std::optional<FirstWindow> program =
          TimeFirstWindow({.libraryDir = e2e::SimulatorDir(), .scenario = withLatency}, withMain);
      if (!bare || !program) {
        std::fprintf(stderr, "bench_driver: first-window run %d failed at latency %d\n", r + 1, latency);
        return 1;
      }
      floor.push_back(bare->firstMs);
      first.push_back(program->firstMs);
      if (withMain) main.push_back(program->mainMs);
    }
    char mainText[32] = "-";
    if (withMain) std::snprintf(mainText, sizeof mainText, "%.1f", Median(main));
    std::printf("first-window printer=%s latency=%d runs=%d floor_ms=%.1f first_ms=%.1f main_ms=%s\n", name.c_str(),
                latency, runs, Median(floor), Median(first), mainText);
    std::fflush(stdout);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--first-window") return FirstWindowMain(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_driver SCENARIO RUNS LATENCY_MS...\n");
    return 2;
  }
  const std::string scenario = e2e::ReadWholeFile(argv[1]);
  const int runs = std::atoi(argv[2]);
  if (scenario.empty() || runs < 1) {
    std::fprintf(stderr, "bench_driver: no scenario in %s, or no runs\n", argv[1]);
    return 2;
  }
  for (int a = 3; a < argc; ++a) {
    const int latency = std::atoi(argv[a]);
    const std::string withLatency = scenario + "\nlatency_ms = " + std::to_string(latency) + "\n";
    Counts counts;
    if (!RunOnce(withLatency, &counts)) {
      std::fprintf(stderr, "bench_driver: the counting run failed at latency %d\n", latency);
      return 1;
    }
    std::vector<double> startUp;
    std::vector<double> refresh;
    for (int r = 0; r < runs; ++r) {
      const std::optional<Times> times = RunOnce(withLatency, nullptr);
      if (!times) {
        std::fprintf(stderr, "bench_driver: run %d failed at latency %d\n", r + 1, latency);
        return 1;
      }
      startUp.push_back(times->startUpMs);
      refresh.push_back(times->refreshMs);
    }
    std::printf("wine start-up latency=%d calls=%zu runs=%d median_ms=%.1f\n", latency, counts.startUp, runs,
                Median(startUp));
    std::printf("wine refresh latency=%d calls=%zu runs=%d median_ms=%.2f\n", latency, counts.refresh, runs,
                Median(refresh));
    std::fflush(stdout);
  }
  return 0;
}
