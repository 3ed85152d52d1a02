// One run of the program in a fresh folder of its own, watched from outside.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness/windows.h"

namespace e2e {

// Every wait is bounded by this unless a test says otherwise.
constexpr DWORD kWaitMs = 20000;

// Waits, bounded, until the condition holds; the program's windows change asynchronously to
// what the test sends them.
template <typename Condition>
bool Eventually(Condition condition, DWORD timeoutMs = kWaitMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (!condition()) {
    if (GetTickCount64() >= end) return false;
    Sleep(10);
  }
  return true;
}
// Where a port library is planted that the program must never load.
enum class Plant {
  Nowhere,
  CurrentDirectory,  // the program's working folder, apart from its own (implies separateWorkingDir)
  Path,              // a folder on the program's PATH holds the library
};

struct ProgramSetup {
  std::wstring libraryDir;  // its port library is copied beside the program; empty: none
  std::string scenario;     // text of the simulator's scenario file; empty: none
  // Start the program in a folder of its own ("work" inside the run's folder) rather than in
  // the program's folder.
  bool separateWorkingDir = false;
  // A program already in a folder of its own (an unpacked release), run there and left there;
  // empty: a copy of this build's program in a fresh folder.
  std::wstring installedProgram;
  Plant plant = Plant::Nowhere;
  std::wstring plantedLibraryDir;  // the library planted there
  std::string state;  // the simulated printer's saved values to start from; empty: none
  // The program of this build to copy into the fresh folder; empty: the monitor window.
  std::wstring program;
  std::wstring arguments;  // after the program's name on its command line
};

struct Observation {
  std::vector<MessageBoxInfo> boxes;  // every message box seen, in order
  bool mainWindowShown = false;
  bool progressShown = false;  // the start-up progress window, seen visible
  bool exited = false;
  DWORD exitCode = 0;
};

class ProgramRun {
 public:
  explicit ProgramRun(const ProgramSetup& setup);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool Start();
  DWORD ProcessId() const { return processId_; }
  const std::wstring& Folder() const { return folder_; }
  // The simulator reads its scenario at every OpenUSBPort, so this changes the printer from
  // the program's next operation on.
  void RewriteScenario(const std::string& scenario) const;
  // The current directory the program starts in.
  const std::wstring& WorkingDir() const { return workingDir_; }
  // The simulator's trace, one call per line.
  std::vector<std::string> TraceLines() const;
  // The simulated printer's saved values as it left them; empty when it has none.
  std::string StateText() const;

  // Answers each message box with OK (or its first button) until the program ends.
  const Observation& RunToExit(DWORD timeoutMs = kWaitMs);
  // The main window once it is visible; message boxes on the way are answered and recorded.
  HWND WaitForMainWindow(DWORD timeoutMs = kWaitMs);
  HWND WaitForDialog(const std::wstring& caption, DWORD timeoutMs = kWaitMs);
  // The main window whether or not it is shown yet, or none.
  HWND FindMainWindow() const;
  bool WaitForExit(DWORD timeoutMs = kWaitMs);
  // Answers and records message boxes until the condition holds; false when it never did.
  template <typename Condition>
  bool AnswerBoxesUntil(Condition condition, DWORD timeoutMs = kWaitMs) {
    return Eventually(
        [&] {
          Poll(true);
          return condition();
        },
        timeoutMs);
  }
  const Observation& Seen() const { return seen_; }

 private:
  void Poll(bool answerBoxes);

  std::wstring folder_;
  std::wstring program_;
  std::wstring arguments_;
  bool ownsFolder_ = false;
  std::wstring workingDir_;
  std::wstring pathDir_;
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  Observation seen_;
  std::set<HWND> answered_;
};

}  // namespace e2e
