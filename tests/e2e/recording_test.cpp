// A recording made by printer-status.exe, replayed: the window shows on it what it showed on the
// printer that was recorded, at start-up and after a refresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"

namespace {

using e2e::Eventually;

// 20 status words: sensors in word 0, faults in word 2, build 35, the cartridge counters and
// page totals; as hex bytes for a `reply` line.
std::string StatusReply(std::uint32_t word0, std::uint32_t word2) {
  const std::uint32_t words[20] = {word0, 0, word2, 0, 0, 0, 0, 0, 27, 0, 0, 0, 0, 0, 35, 3000u << 16, 1000 | 120u << 16,
                                   12873, 11420, 200};
  std::string hex;
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  for (const std::uint32_t word : words) {
    for (int b = 0; b < 4; ++b) {
      const unsigned byte = (word >> (8 * b)) & 0xFF;
      hex += DIGITS[byte >> 4];
      hex += DIGITS[byte & 0xF];
      hex += ' ';
    }
  }
  return hex;
}

// Paper out and a bit without a message at start-up; the top cover open and the feed empty
// from the refresh on; toner chip record 1 failing its check (a box each time).
const std::string kLive = "reply 17 00 04 = " + StatusReply(0x6000, 0x40000008) + "\n" +
                          "reply 17 00 04 @2 = " + StatusReply(0x4000, 0x10) + "\n" +
                          "toner.raw = 1\ntoner.record 1 = 56 54 32 31 30 19 05 27\n"
                          "toner.record 2 = 00\ntoner.record 3 = 00\n";

const int kStatusControls[] = {IDC_STATUS_FRAME, IDC_STATUS_TEXT,  IDC_TONER_FRAME,  IDC_TONER_REPORT,
                               IDC_SENSOR_DRUM,  IDC_SENSOR_FEED, IDC_SENSOR_EXIT1, IDC_SENSOR_EXIT2};

// Every text the two pages show, the life bar and each drop-down's items and selection.
std::vector<std::wstring> Screen(HWND window) {
  std::vector<std::wstring> texts;
  HWND status = e2e::StatusPage(window);
  for (const int id : kStatusControls) texts.push_back(e2e::ControlText(status, id));
  const e2e::ProgressInfo life = e2e::ReadProgress(status, IDC_TONER_LIFE);
  texts.push_back(L"life " + std::to_wstring(life.high) + L" " + std::to_wstring(life.position));
  HWND settings = e2e::SettingsPage(window);
  for (const std::wstring& text : e2e::StaticTexts(settings)) texts.push_back(text);
  for (int row = 0;; ++row) {
    HWND combo = GetDlgItem(settings, ROW_DROPDOWN_ID_BASE + row);
    if (combo == nullptr) break;
    std::wstring items = L"row " + std::to_wstring(row) + L":";
    for (const std::wstring& item : e2e::ComboItems(combo)) items += L" " + item;
    texts.push_back(items + L" [" + std::to_wstring(e2e::ComboSelection(combo)) + L"]");
  }
  return texts;
}

struct Seen {
  std::vector<std::wstring> atStartUp;
  std::vector<std::wstring> afterRefresh;
  std::vector<std::wstring> boxes;
};

// Starts the window on a scenario, reads both pages, refreshes once, reads them again.
Seen ShowWindow(const std::string& scenario) {
  Seen seen;
  e2e::ProgramRun run(e2e::ProgramSetup{e2e::SimulatorDir(), scenario});
  EXPECT_TRUE(run.Start());
  HWND window = run.WaitForMainWindow();
  EXPECT_NE(window, nullptr) << "the main window never became visible";
  if (window == nullptr) return seen;
  seen.atStartUp = Screen(window);
  HWND page = e2e::StatusPage(window);
  const std::wstring before = e2e::ControlText(page, IDC_STATUS_TEXT);
  e2e::PressButton(page, IDC_REFRESH_STATUS);
  // The refresh is over when its button is back and its diagnostic box was answered.
  EXPECT_TRUE(run.AnswerBoxesUntil([&] {
    return run.Seen().boxes.size() >= 2 && IsWindowEnabled(GetDlgItem(page, IDC_REFRESH_STATUS)) != FALSE &&
           e2e::ControlText(page, IDC_STATUS_TEXT) != before;
  })) << "the refresh did not finish";
  seen.afterRefresh = Screen(window);
  for (const e2e::MessageBoxInfo& box : run.Seen().boxes) seen.boxes.push_back(box.caption + L": " + box.text);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
  return seen;
}

// Runs printer-status.exe --record beside the simulated printer on the live scenario and
// returns the recording's text; empty when it failed.
std::string Record(const std::string& scenario) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path folder =
      std::filesystem::path(temp) / (L"printer-e2e-record-" + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path tool = folder / L"printer-status.exe";
  std::filesystem::copy_file(e2e::ToWindowsPath(E2E_TOOL_PATH), tool);
  std::filesystem::copy_file(std::filesystem::path(e2e::SimulatorDir()) / L"VarneskDotPrinterUSBPort21.dll",
                             folder / L"VarneskDotPrinterUSBPort21.dll");
  std::ofstream(folder / L"live.txt", std::ios::binary) << scenario;
  SetEnvironmentVariableW(L"PRINTER_SIM_SCENARIO", (folder / L"live.txt").c_str());
  SetEnvironmentVariableW(L"PRINTER_SIM_TRACE", (folder / L"trace.txt").c_str());
  SetEnvironmentVariableW(L"PRINTER_SIM_STATE", nullptr);

  std::wstring commandLine = L"\"" + tool.wstring() + L"\" --record recording.txt";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      folder.c_str(), &startup, &info)) {
    return {};
  }
  CloseHandle(info.hThread);
  DWORD code = 1;
  if (WaitForSingleObject(info.hProcess, e2e::kWaitMs) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  std::ifstream file(folder / L"recording.txt", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return code == 0 ? text.str() : std::string();
}

TEST(RecordingTest, WindowOnARecordingShowsWhatItShowedOnThePrinter) {
  ASSERT_CHINESE_CODE_PAGE();
  const std::string recording = Record(kLive);
  ASSERT_FALSE(recording.empty()) << "printer-status.exe --record failed";
  ASSERT_NE(recording.find("reply 17 00 04 @2 ="), std::string::npos) << recording;

  const Seen live = ShowWindow(kLive);
  const Seen replayed = ShowWindow(recording);
  ASSERT_FALSE(live.atStartUp.empty());
  EXPECT_EQ(replayed.atStartUp, live.atStartUp);
  EXPECT_EQ(replayed.afterRefresh, live.afterRefresh);
  EXPECT_EQ(replayed.boxes, live.boxes);
  // The two moments differ, so the replay kept the status answers in order.
  EXPECT_NE(live.afterRefresh, live.atStartUp);
}

}  // namespace
