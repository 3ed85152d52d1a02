// The Wine half of scripts/soak-watch (watch_soak_driver): the real watcher polled COUNT times (立即检查, each one
// status-words operation, while its own timer runs at the shortest interval) and the real
// monitor window refreshed COUNT times, each against the simulated printer, which changes
// state as they go. Prints the process's memory, handles and GDI and USER objects, as Wine
// answers for them, after a warm-up and at the end.
// With --pin the simulated printer's library is loaded into the program once before the soak,
// so its loads during the soak only count references: Wine keeps a few kilobytes of every load
// and release of a DLL built with a static runtime, which would hide the program's own figures.
// Usage: watch_soak_driver watch|monitor COUNT [--pin]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/resource_ids.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"
#include "tools/printer_watch/watch_ids.h"

namespace {

constexpr DWORD kStepLimitMs = 60000;

// The printer's states, each held for a few steps.
const char* Scenario(int i) {
  static const char* const STATES[] = {
      "# healthy\n",
      "status.word 2 = 0x10\nstatus.word 8 = 27\n",
      "status.word 2 = 0x12\nstatus.word 8 = 27\n",
      "toner.printed_a4 = 3000\n",
      "open = 0\n",
  };
  return STATES[(i / 3) % std::size(STATES)];
}

const char* g_label = "";

void Report(const char* what, const char* when, int steps, DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  DWORD handles = 0;
  const BOOL gotMemory = process && GetProcessMemoryInfo(process, &memory, sizeof memory);
  const BOOL gotHandles = process && GetProcessHandleCount(process, &handles);
  const DWORD gdi = process ? GetGuiResources(process, GR_GDIOBJECTS) : 0;
  const DWORD user = process ? GetGuiResources(process, GR_USEROBJECTS) : 0;
  std::printf("wine %s soak%s: %-5s (after %4d) working_set_kb=%lu private_kb=%lu handles=%s gdi=%lu user=%lu\n", what, g_label, when,
              steps, gotMemory ? static_cast<unsigned long>(memory.WorkingSetSize / 1024) : 0ul,
              gotMemory ? static_cast<unsigned long>(memory.PagefileUsage / 1024) : 0ul,
              gotHandles ? std::to_string(handles).c_str() : "?", static_cast<unsigned long>(gdi),
              static_cast<unsigned long>(user));
  std::fflush(stdout);
  if (process) CloseHandle(process);
}

HWND FindWatcher(DWORD processId) {
  HWND found = nullptr;
  e2e::Eventually([&] {
    for (HWND window : e2e::TopLevelWindows(processId)) {
      wchar_t name[256] = {};
      GetClassNameW(window, name, 256);
      if (std::wstring(name) == printer_watch::WINDOW_CLASS) found = window;
    }
    return found != nullptr;
  });
  return found;
}

// Loads the library beside the program into its process, as the program's first load would.
bool Pin(const e2e::ProgramRun& run) {
  const std::wstring library = run.Folder() + L"\\VarneskDotPrinterUSBPort21.dll";
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, run.ProcessId());
  if (!process) return false;
  const SIZE_T bytes = (library.size() + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  bool pinned = false;
  if (remote && WriteProcessMemory(process, remote, library.c_str(), bytes, nullptr)) {
    auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    if (HANDLE thread = CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr)) {
      WaitForSingleObject(thread, kStepLimitMs);
      DWORD module = 0;
      pinned = GetExitCodeThread(thread, &module) && module != 0;
      CloseHandle(thread);
    }
  }
  CloseHandle(process);
  return pinned;
}

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kStepLimitMs, &ignored) != 0;
}

int SoakWatcher(int count, bool pin) {
  e2e::ProgramRun run({.libraryDir = e2e::SimulatorDir(), .scenario = Scenario(0),
                       .program = e2e::WatcherPath(), .arguments = L"--interval 5"});
  SetEnvironmentVariableW(L"PRINTER_SIM_TRACE", nullptr);  // a trace of thousands of polls measures the file
  if (!run.Start()) return 1;
  HWND window = FindWatcher(run.ProcessId());
  if (!window || (pin && !Pin(run))) return 1;
  const int warmUp = count / 10;
  for (int i = 0; i < count; ++i) {
    if (i == warmUp) Report("watch", "start", i, run.ProcessId());
    if (i % 3 == 0) run.RewriteScenario(Scenario(i));
    // The command polls before the sent message returns.
    if (!Send(window, WM_COMMAND, IDM_CHECK_NOW, 0)) return 1;
  }
  Report("watch", "end", count, run.ProcessId());
  PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
  return run.WaitForExit() && run.Seen().exitCode == 0 ? 0 : 1;
}

int SoakMonitor(int count, bool pin) {
  e2e::ProgramRun run({.libraryDir = e2e::SimulatorDir(), .scenario = Scenario(0)});
  SetEnvironmentVariableW(L"PRINTER_SIM_TRACE", nullptr);
  if (!run.Start()) return 1;
  HWND mainWindow = run.WaitForMainWindow();
  HWND page = mainWindow ? e2e::StatusPage(mainWindow) : nullptr;
  HWND button = page ? GetDlgItem(page, IDC_REFRESH_STATUS) : nullptr;
  if (!button || (pin && !Pin(run))) return 1;
  const int warmUp = count / 10;
  for (int i = 0; i < count; ++i) {
    if (i == warmUp) Report("monitor", "start", i, run.ProcessId());
    // Faults only: a worn cartridge raises a box at every refresh, and a closed port none.
    if (i % 3 == 0) run.RewriteScenario(Scenario(i % 9));
    // Sent without waiting, so a box the refresh raises is answered here rather than holding
    // both sides; the WM_NULL sent after it is handled once the click has been (or inside the
    // box's own loop).
    SendNotifyMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_REFRESH_STATUS, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    if (!Send(page, WM_NULL, 0, 0) ||
        !run.AnswerBoxesUntil([&] { return IsWindowEnabled(button) != FALSE && Send(page, WM_NULL, 0, 0); }, kStepLimitMs)) {
      std::fprintf(stderr, "soak_driver: refresh %d did not finish (%zu boxes seen)\n", i + 1, run.Seen().boxes.size());
      return 1;
    }
    if (!run.Seen().boxes.empty() && i == warmUp) {
      std::fprintf(stderr, "soak_driver: the refreshes raised %zu boxes, the first: %s\n", run.Seen().boxes.size(),
                   e2e::Narrow(run.Seen().boxes.front().text).c_str());
    }
  }
  Report("monitor", "end", count, run.ProcessId());
  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  return run.WaitForExit() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
  if ((what != "watch" && what != "monitor") || count < 10) {
    std::fprintf(stderr, "usage: soak_driver watch|monitor COUNT (at least 10)\n");
    return 2;
  }
  const bool pin = argc > 3 && std::string(argv[3]) == "--pin";
  if (pin) g_label = " (library pinned)";
  const int result = what == "watch" ? SoakWatcher(count, pin) : SoakMonitor(count, pin);
  if (result != 0) std::fprintf(stderr, "soak_driver: the %s soak stopped early\n", what.c_str());
  return result;
}
