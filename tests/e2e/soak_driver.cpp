// Drives the real program for scripts/soak: refreshes the status page again and again, with a
// tab switch now and then, while the script reads the program's memory from outside (under
// Wine the process counters a Windows program could ask for answer 0).
//
// Usage: soak_driver [SCENARIO]
// Starts the program on the simulated printer (its built-in printer, or the scenario file's),
// prints "folder NAME" (the program runs from a fresh folder of that name, which its Unix
// process's command line holds) and "ready" once its main window is up, then obeys one command
// a line on standard input:
//   refresh N TABS   N refreshes, and a switch to the settings tab and back after every TABS
//                    of them (0: none); answers "done N" when the last refresh has finished
//   close            closes the program and ends
// Any failure prints "failed: WHY" and ends with exit code 1.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "app/resource_ids.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"

namespace {

constexpr DWORD kRefreshLimitMs = 60000;

int Fail(const std::string& why) {
  std::cout << "failed: " << why << std::endl;
  return 1;
}

// The click is sent from a thread of its own: a refresh may raise a message box (a printer at
// its rated life), which this thread answers as a user would until the click has returned and
// the button is enabled again.
bool Refresh(e2e::ProgramRun& run, HWND mainWindow) {
  HWND page = e2e::StatusPage(mainWindow);
  HWND button = page ? GetDlgItem(page, IDC_REFRESH_STATUS) : nullptr;
  if (!button || !IsWindowEnabled(button)) return false;
  std::atomic<bool> returned{false};
  std::atomic<bool> answered{false};
  std::thread click([&] {
    DWORD_PTR ignored = 0;
    answered = SendMessageTimeoutW(page, WM_COMMAND, MAKEWPARAM(IDC_REFRESH_STATUS, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(button), SMTO_NORMAL, kRefreshLimitMs, &ignored) != 0;
    returned = true;
  });
  const bool finished = run.AnswerBoxesUntil([&] { return returned.load() && IsWindowEnabled(button); }, kRefreshLimitMs);
  click.join();
  return finished && answered;
}

bool SwitchTabs(HWND mainWindow) {
  return e2e::ClickTab(mainWindow, 1) && e2e::SelectedTab(mainWindow) == 1 && e2e::ClickTab(mainWindow, 0) &&
         e2e::SelectedTab(mainWindow) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? e2e::ReadWholeFile(argv[1]) : std::string();
  if (argc > 1 && scenario.empty()) return Fail(std::string("no scenario in ") + argv[1]);
  e2e::ProgramRun run({e2e::SimulatorDir(), scenario});
  // The trace would grow a file by every call; the soak measures the program, not the trace.
  SetEnvironmentVariableW(L"PRINTER_SIM_TRACE", nullptr);
  if (!run.Start()) return Fail("the program did not start");
  HWND mainWindow = run.WaitForMainWindow(e2e::kWaitMs * 6);
  if (!mainWindow) return Fail("no main window");
  const std::wstring folder = run.Folder();
  std::cout << "folder " << e2e::Narrow(folder.substr(folder.find_last_of(L"\\/") + 1)) << "\nready" << std::endl;

  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream command(line);
    std::string verb;
    command >> verb;
    if (verb == "refresh") {
      long count = 0;
      long tabsEvery = 0;
      command >> count >> tabsEvery;
      for (long i = 1; i <= count; ++i) {
        if (!Refresh(run, mainWindow)) return Fail("refresh " + std::to_string(i) + " did not finish");
        if (tabsEvery > 0 && i % tabsEvery == 0 && !SwitchTabs(mainWindow)) {
          return Fail("the tab switch after refresh " + std::to_string(i) + " did not take");
        }
      }
      std::cout << "done " << count << std::endl;
    } else if (verb == "close") {
      PostMessageW(mainWindow, WM_CLOSE, 0, 0);
      return run.WaitForExit() ? 0 : Fail("the program did not end");
    } else if (!verb.empty()) {
      return Fail("unknown command " + verb);
    }
  }
  return 0;
}
