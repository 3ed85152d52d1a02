/*
 * Prepares a folder for one run of the program under test, starts it as a child process, and
 * watches its top-level windows from outside. The constructor copies the program and port library
 * into place, writes the simulator's scenario and state files, and sets the environment variables
 * the child will inherit, so it must come before Start. After Start, Poll records what it sees
 * into seen_ and answers new message boxes, and RunToExit, WaitForMainWindow and AnswerBoxesUntil
 * loop over it. The destructor ends a child that is still running, and removes the folder only
 * when the run created it.
 */
#include "tests/e2e/harness/program_run.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/harness/paths.h"

namespace e2e {
namespace {

constexpr DWORD kPollMs = 10;
const wchar_t kLibraryName[] = L"VarneskDotPrinterUSBPort21.dll";

std::filesystem::path FreshFolder() {
  // The process id and the counter keep folders apart across runs in one test process and across
  // concurrent test processes. For example, the runs get "printer-e2e-1234-0", then "-1". A
  // leftover folder of the same name is wiped first.
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::filesystem::path folder = std::filesystem::path(temp) /
      (L"printer-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void SetSimulatorVariable(const wchar_t* name, const std::filesystem::path& value, bool present) {
  // Passing null removes the variable, so a run without a scenario does not inherit the value a
  // previous run left in this process's environment.
  SetEnvironmentVariableW(name, present ? value.c_str() : nullptr);
}

}  // namespace

ProgramRun::ProgramRun(const ProgramSetup& setup) {
  std::filesystem::path program = setup.installedProgram;
  std::filesystem::path folder = program.parent_path();
  // An installed program runs in place. Otherwise the folder is replaced by a fresh one holding a
  // copy, and only then does the run own the folder and delete it later.
  if (setup.installedProgram.empty()) {
    folder = FreshFolder();
    const std::wstring source = setup.program.empty() ? ProgramPath() : setup.program;
    program = folder / std::filesystem::path(source).filename();
    std::filesystem::copy_file(source, program);
    ownsFolder_ = true;
  }
  folder_ = folder.wstring();
  program_ = program.wstring();
  arguments_ = setup.arguments;
  workingDir_ = folder_;
  // Planting in the current directory needs a working folder distinct from the program's own
  // folder, or the planted library would land beside the program.
  if (setup.separateWorkingDir || setup.plant == Plant::CurrentDirectory) {
    std::filesystem::create_directories(folder / L"work");
    workingDir_ = (folder / L"work").wstring();
  }
  if (!setup.libraryDir.empty()) {
    // An installed program may have had it put there by an earlier run. (MinGW's copy_file
    // refuses to overwrite whatever it is told, so the old copy goes first.)
    std::error_code absent;
    std::filesystem::remove(folder / kLibraryName, absent);
    std::filesystem::copy_file(std::filesystem::path(setup.libraryDir) / kLibraryName, folder / kLibraryName);
  }
  if (setup.plant == Plant::CurrentDirectory) {
    std::filesystem::copy_file(std::filesystem::path(setup.plantedLibraryDir) / kLibraryName,
                               std::filesystem::path(workingDir_) / kLibraryName);
  } else if (setup.plant == Plant::Path) {
    pathDir_ = (folder / L"path").wstring();
    std::filesystem::create_directories(pathDir_);
    std::filesystem::copy_file(std::filesystem::path(setup.plantedLibraryDir) / kLibraryName,
                               std::filesystem::path(pathDir_) / kLibraryName);
  }
  if (!setup.scenario.empty()) {
    std::ofstream(folder / L"scenario.txt", std::ios::binary) << setup.scenario;
  }
  if (!setup.state.empty()) {
    std::ofstream(folder / L"state.txt", std::ios::binary) << setup.state;
  }
  // The child inherits these; the program itself never reads them, only the simulator does.
  SetSimulatorVariable(L"PRINTER_SIM_SCENARIO", folder / L"scenario.txt", !setup.scenario.empty());
  // Trace and state paths are always set, even without a state file, so the simulator has a place
  // for both.
  SetSimulatorVariable(L"PRINTER_SIM_TRACE", folder / L"trace.txt", true);
  SetSimulatorVariable(L"PRINTER_SIM_STATE", folder / L"state.txt", true);
}

ProgramRun::~ProgramRun() {
  if (process_) {
    // A child still running is killed and given up to kWaitMs to finish exiting before its handle
    // closes and its folder is removed.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, kWaitMs);
    }
    CloseHandle(process_);
  }
  if (!ownsFolder_) return;
  // remove_all with an error_code reports failure there instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool ProgramRun::Start() {
  // Quoting keeps a program path that contains spaces as one argument. The arguments follow
  // verbatim.
  std::wstring commandLine = L"\"" + program_ + L"\"";
  if (!arguments_.empty()) commandLine += L" " + arguments_;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // The child inherits PATH at creation; ours is put back right after.
  std::wstring savedPath;
  if (!pathDir_.empty()) {
    // 32767 is the largest size of an environment variable. The returned length then trims the
    // buffer. For example, with PATH "C:\w" the child sees pathDir_ + ";C:\w".
    savedPath.resize(32767);
    savedPath.resize(GetEnvironmentVariableW(L"PATH", savedPath.data(), static_cast<DWORD>(savedPath.size())));
    SetEnvironmentVariableW(L"PATH", (pathDir_ + L";" + savedPath).c_str());
  }
  const BOOL created =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, workingDir_.c_str(), &startup, &info);
  if (!pathDir_.empty()) SetEnvironmentVariableW(L"PATH", savedPath.c_str());
  if (!created) return false;
  // Only the process handle is kept, for waits and exit codes. The thread handle is closed at
  // once.
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
  return true;
}

void ProgramRun::RewriteScenario(const std::string& scenario) const {
  std::ofstream(std::filesystem::path(folder_) / L"scenario.txt", std::ios::binary | std::ios::trunc) << scenario;
}

HWND ProgramRun::FindMainWindow() const {
  for (HWND window : TopLevelWindows(processId_)) {
    if (IsMainWindow(window)) return window;
  }
  return nullptr;
}

std::vector<std::string> ProgramRun::TraceLines() const {
  std::ifstream file(std::filesystem::path(folder_) / L"trace.txt", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // A line ending in CRLF loses its carriage return, so tests compare plain text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string ProgramRun::StateText() const {
  std::ifstream file(std::filesystem::path(folder_) / L"state.txt", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void ProgramRun::Poll(bool answerBoxes) {
  // exited latches, so the exit code is read only the first time the process is seen signalled.
  if (!seen_.exited && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) {
    seen_.exited = true;
    GetExitCodeProcess(process_, &seen_.exitCode);
  }
  for (HWND window : TopLevelWindows(processId_)) {
    // The progress window has a class of its own, so it is checked before the dialog filter below
    // skips every non-dialog window.
    if (IsWindowVisible(window) && IsProgressWindow(window)) seen_.progressShown = true;
    if (!IsWindowVisible(window) || !IsDialog(window)) continue;
    if (IsMainWindow(window)) {
      seen_.mainWindowShown = true;
      continue;
    }
    // answered_ holds every box already pressed, so a box that stays up while its posted click is
    // handled is neither recorded nor answered twice.
    if (!answerBoxes || answered_.contains(window)) continue;
    MessageBoxInfo box = ReadMessageBox(window);
    const bool hasOk = std::find(box.buttons.begin(), box.buttons.end(), IDOK) != box.buttons.end();
    // Buttons {IDYES, IDNO} give IDYES, {IDOK, IDCANCEL} give IDOK, and a box with no visible
    // button gives IDOK.
    const int answer = hasOk || box.buttons.empty() ? IDOK : box.buttons.front();
    seen_.boxes.push_back(std::move(box));
    answered_.insert(window);
    PressButton(window, answer);
  }
}

const Observation& ProgramRun::RunToExit(DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  // The loop also ends at the deadline, so the returned Observation can still have exited false.
  while (!seen_.exited && GetTickCount64() < end) {
    Poll(true);
    Sleep(kPollMs);
  }
  return seen_;
}

HWND ProgramRun::WaitForMainWindow(DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (!seen_.exited && GetTickCount64() < end) {
    // Message boxes that appear before the main window is visible are answered and recorded on the
    // way.
    Poll(true);
    for (HWND window : TopLevelWindows(processId_)) {
      if (IsMainWindow(window) && IsWindowVisible(window)) return window;
    }
    Sleep(kPollMs);
  }
  return nullptr;
}

HWND ProgramRun::WaitForDialog(const std::wstring& caption, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < end) {
    HWND dialog = FindDialogByCaption(processId_, caption);
    if (dialog && IsWindowVisible(dialog)) return dialog;
    // This wait answers no boxes and leaves seen_ untouched. It stops early once the process has
    // ended.
    if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) break;
    Sleep(kPollMs);
  }
  return nullptr;
}

bool ProgramRun::WaitForExit(DWORD timeoutMs) {
  // On a timeout or a failed wait, seen_ is left as it was.
  if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
  seen_.exited = true;
  GetExitCodeProcess(process_, &seen_.exitCode);
  return true;
}

}  // namespace e2e
