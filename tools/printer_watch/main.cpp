// printer-watch: an icon in the notification area that polls the printer's status words and
// tells a person of a fault or a worn cartridge. Every decision is in watch/; this file draws
// the icon, the balloons, the menu and the history list, and keeps the file and the timer.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "link/port_library.h"
#include "platform/instance_names.h"
#include "platform/library_loader.h"
#include "tools/printer_watch/history_file.h"
#include "tools/printer_watch/watch_ids.h"
#include "watch/history.h"
#include "watch/poll_schedule.h"
#include "watch/watch_state.h"

#ifndef NIIF_RESPECT_QUIET_TIME
// Defined here for headers that lack it; ShowNotice asks the shell with it to hold balloons back
// during the user's quiet time.
#define NIIF_RESPECT_QUIET_TIME 0x00000080
#endif

namespace printer_watch {
namespace {

// The message the shell sends to window_ for mouse and balloon events on the icon, taken from the
// WM_APP range so it meets no system message.
constexpr UINT WM_TRAY = WM_APP + 1;
constexpr UINT_PTR POLL_TIMER = 1;
constexpr wchar_t RUN_KEY[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Relies on wchar_t and char16_t both being 16-bit UTF-16 code units on Windows, so the same
// buffer reads as either.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
// Copies code unit by code unit; with both types 16-bit on Windows, nothing is lost.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

template <std::size_t N>
void CopyText(wchar_t (&target)[N], const std::u16string& text) {
  // target holds N wide characters, so the text may use at most N - 1 of them and the terminator
  // written below stays inside; for szTip's 128 that is 127 characters.
  const std::u16string fitted = watch::FitText(text, N - 1);
  std::copy(fitted.begin(), fitted.end(), target);
  target[fitted.size()] = L'\0';
}

std::wstring OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // When the buffer is too short, GetModuleFileNameW fills it and returns its full size, so only
    // a length below the size proves the path complete; otherwise the buffer doubles, 260 to 520
    // and so on, and the call is repeated.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Keeps the trailing separator so a file name can be appended directly; a path with no separator
  // gives npos + 1, which is 0, and so an empty folder.
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring OwnPath() {
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  return std::wstring(path, length);
}

// Only asks whether the monitor's named mutex exists; the handle is closed at once and the mutex
// is never waited on. Any open failure, access denied included, reads as not running.
bool MonitorRunning() {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, Wide(platform::MONITOR_INSTANCE_MUTEX));
  if (mutex == nullptr) return false;
  CloseHandle(mutex);
  return true;
}

// Checks only that a string value of that name exists, not that it points at this program.
bool RunAtLogonSet() {
  return RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, RRF_RT_REG_SZ, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void SetRunAtLogon(bool on) {
  if (!on) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME);
    return;
  }
  // Quoted, so a folder with blanks in its name starts this program and not another.
  const std::wstring command = L"\"" + OwnPath() + L"\"";
  // The size is in bytes and counts the terminating null.
  RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, REG_SZ, command.c_str(),
                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
}

std::string LocalTimeText() {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  return watch::FormatTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

// Seconds since boot, which a change of the clock does not move; pausing and the alert logic
// measure time with this.
std::int64_t NowSeconds() { return static_cast<std::int64_t>(GetTickCount64() / 1000); }

class Watcher {
 public:
  // port_ is built from *loader_ and prompts_, and members are initialized in declaration order,
  // so prompts_ and loader_ must stay declared before port_.
  Watcher(HINSTANCE instance, int intervalSeconds)
      : instance_(instance), schedule_(intervalSeconds), loader_(platform::MakeSystemLibraryLoader()),
        port_(*loader_, prompts_) {}

  bool Create();
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleHistory(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  NOTIFYICONDATAW IconData() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = TRAY_ICON_ID;
    return data;
  }
  // Indexes by the IconState's integer value, so the order of ids in Create must follow the order
  // of that enum.
  HICON IconFor(watch::IconState state) const { return icons_[static_cast<int>(state)]; }
  void AddIcon();
  void DrawIcon();
  void ShowNotice(const watch::Notice& notice);
  void PollNow();
  // Setting the same timer id again replaces a pending timer, so a manual check re-arms rather
  // than adding a second one.
  void ArmTimer(int seconds) { SetTimer(window_, POLL_TIMER, static_cast<UINT>(seconds) * 1000u, nullptr); }
  void ShowMenu();
  void OnCommand(int id);
  void OpenMonitor();
  void ShowHistory();
  void FillHistoryList();
  void Record(std::vector<watch::HistoryEntry> entries);

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND historyWindow_ = nullptr;
  HWND historyList_ = nullptr;
  HFONT listFont_ = nullptr;
  UINT taskbarCreated_ = 0;
  // False while the shell refused NIM_ADD; polls then retry through DrawIcon, and balloons are
  // held back.
  bool iconAdded_ = false;
  HICON icons_[4]{};
  watch::PollSchedule schedule_;
  watch::AlertLogic alerts_;
  // The watcher tells no one in a box: a missing library or an unanswered port shows as "not
  // connected" on the icon.
  prompts::QuietPrompts prompts_;
  std::unique_ptr<platform::LibraryLoader> loader_;
  printer_link::PortLibrary port_;
  std::wstring historyPath_;
  // Oldest first, as FillHistoryList reads it backwards to list the newest at the top.
  std::vector<watch::HistoryEntry> history_;
};

// The window procedures reach the one Watcher through this; wWinMain sets it before Create,
// because creating a window already dispatches messages to WatcherProc.
Watcher* g_watcher = nullptr;

LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_watcher->Handle(window, message, wParam, lParam);
}
LRESULT CALLBACK HistoryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_watcher->HandleHistory(window, message, wParam, lParam);
}

bool Watcher::Create() {
  const int small = GetSystemMetrics(SM_CXSMICON);
  const int ids[] = {IDI_WATCH_NORMAL, IDI_WATCH_WARNING, IDI_WATCH_FAULT, IDI_WATCH_NOT_CONNECTED};
  for (int i = 0; i < 4; ++i) {
    icons_[i] = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(ids[i]), IMAGE_ICON, small, small, 0));
  }
  // Explorer broadcasts this message when it restarts; Handle re-adds the icon on it. A failed
  // registration gives 0.
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");

  WNDCLASSEXW windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = WatcherProc;
  windowClass.hInstance = instance_;
  windowClass.lpszClassName = WINDOW_CLASS;
  // LoadImageW leaves a null icon on failure; the class and the tray then show none.
  windowClass.hIcon = icons_[0];
  if (!RegisterClassExW(&windowClass)) return false;
  WNDCLASSEXW historyClass{sizeof historyClass};
  historyClass.lpfnWndProc = HistoryProc;
  historyClass.hInstance = instance_;
  historyClass.lpszClassName = HISTORY_WINDOW_CLASS;
  historyClass.hIcon = icons_[0];
  historyClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  historyClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  if (!RegisterClassExW(&historyClass)) return false;

  // Never shown; a top-level window rather than a message-only one, which would not hear the
  // broadcast that Explorer has restarted.
  window_ = CreateWindowExW(0, WINDOW_CLASS, L"printer-watch", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance_, nullptr);
  if (window_ == nullptr) return false;

  historyPath_ = HistoryPath();
  // With no path, the history lives only in memory and is never saved.
  if (!historyPath_.empty()) history_ = LoadHistory(historyPath_);
  // window_ must exist before AddIcon, whose IconData names it, and before PollNow, whose timer it
  // owns; the first poll runs at once rather than after one interval.
  AddIcon();
  PollNow();
  return true;
}

void Watcher::AddIcon() {
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_TRAY;
  // Before any reading, Shown is empty, and the icon shows as not connected.
  const watch::StateShown shown = alerts_.Shown().value_or(watch::StateShown{watch::IconState::NotConnected, watch::TOOLTIP_NOT_CONNECTED});
  data.hIcon = IconFor(shown.state);
  CopyText(data.szTip, shown.tooltip);
  iconAdded_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void Watcher::DrawIcon() {
  if (!iconAdded_) {
    AddIcon();  // the shell was not there yet, at logon for instance
    return;
  }
  // Only PollNow calls this, after Apply; the dereference needs Shown to hold a value by then,
  // while AddIcon has its own fallback.
  const watch::StateShown& shown = *alerts_.Shown();
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_ICON | NIF_TIP;
  data.hIcon = IconFor(shown.state);
  CopyText(data.szTip, shown.tooltip);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Watcher::ShowNotice(const watch::Notice& notice) {
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_INFO;
  CopyText(data.szInfoTitle, notice.title);
  CopyText(data.szInfo, notice.text);
  // A fault gets the error balloon; every other kind gets the warning one.
  data.dwInfoFlags = (notice.kind == watch::NoticeKind::Fault ? NIIF_ERROR : NIIF_WARNING) | NIIF_RESPECT_QUIET_TIME;
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Watcher::PollNow() {
  // The schedule is told whether the monitor is running and may answer with a wait instead of a
  // poll; the timer is then armed for that wait and nothing is read.
  const watch::ScheduleStep step = schedule_.Due(MonitorRunning());
  if (!step.poll) {
    ArmTimer(step.waitSeconds);
    return;
  }
  // One operation: load, open, the status words, release.
  const printer_link::QueryOutcome outcome = port_.Query(printer_link::QUERY_STATUS_WORDS);
  // The schedule hears only whether the port opened and gives the wait until the next poll; the
  // reply itself goes to the alert logic.
  const int wait = schedule_.Polled(outcome.state == printer_link::PortState::Open);
  const watch::PollOutcome polled =
      alerts_.Apply(watch::ReadingFromReply(outcome.state, outcome.reply.bytes), NowSeconds());
  // A poll while the icon is missing also tries to add it, so an icon that failed at logon appears
  // once the shell is up.
  if (polled.changed || !iconAdded_) DrawIcon();
  for (const watch::Notice& notice : polled.notices) {
    // A balloon needs an icon to hang from, so notices found while the icon is missing are not
    // shown, though they are still recorded.
    if (notice.show && iconAdded_) ShowNotice(notice);
  }
  Record(watch::EntriesFor(polled, LocalTimeText()));
  // Always re-armed last; the one-shot timer in Handle depends on this to keep polling.
  ArmTimer(wait);
}

void Watcher::Record(std::vector<watch::HistoryEntry> entries) {
  if (entries.empty()) return;
  watch::AddToHistory(history_, std::move(entries));
  // Every change rewrites the whole file; a failed save is ignored, and the entries stay in
  // memory.
  if (!historyPath_.empty()) SaveHistory(historyPath_, history_);
  // An open history window is refilled at once.
  if (historyWindow_ != nullptr) FillHistoryList();
}

void Watcher::ShowMenu() {
  HMENU menu = CreatePopupMenu();
  const std::int64_t now = NowSeconds();
  AppendMenuW(menu, MF_STRING, IDM_OPEN_MONITOR, L"打开状态监视器");
  AppendMenuW(menu, MF_STRING, IDM_CHECK_NOW, L"立即检查");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // The check marks show the state at the moment the menu opens; OnCommand reads the same state to
  // decide which way to toggle.
  AppendMenuW(menu, MF_STRING | (alerts_.Paused(now) ? MF_CHECKED : 0), IDM_PAUSE_HOUR, L"暂停提醒一小时");
  AppendMenuW(menu, MF_STRING | (alerts_.Muted() ? MF_CHECKED : 0), IDM_MUTE, L"静音提醒，直到取消");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | (RunAtLogonSet() ? MF_CHECKED : 0), IDM_RUN_AT_LOGON, L"开机时启动");
  AppendMenuW(menu, MF_STRING, IDM_HISTORY, L"提醒记录");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_EXIT, L"退出");
  // The bold default item is the one a double-click on the icon also runs.
  SetMenuDefaultItem(menu, IDM_OPEN_MONITOR, FALSE);
  POINT cursor{};
  GetCursorPos(&cursor);
  // The shell's rules for a notification-area menu: the owner comes forward first, so the menu
  // closes when the person clicks elsewhere, and a message after it lets that happen.
  SetForegroundWindow(window_);
  // Blocks until the menu closes; without TPM_RETURNCMD, the chosen item arrives as WM_COMMAND at
  // window_ and goes to OnCommand.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON | (GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN),
                 cursor.x, cursor.y, 0, window_, nullptr);
  PostMessageW(window_, WM_NULL, 0, 0);
  DestroyMenu(menu);
}

void Watcher::OnCommand(int id) {
  const std::int64_t now = NowSeconds();
  switch (id) {
    case IDM_OPEN_MONITOR:
      OpenMonitor();
      break;
    case IDM_CHECK_NOW:
      PollNow();
      break;
    case IDM_PAUSE_HOUR:
      // A click on the checked item resumes; otherwise alerts pause for an hour from now.
      if (alerts_.Paused(now)) {
        alerts_.Resume();
      } else {
        alerts_.PauseForAnHour(now);
      }
      break;
    case IDM_MUTE:
      alerts_.SetMuted(!alerts_.Muted());
      break;
    case IDM_RUN_AT_LOGON:
      // Toggles by what the registry holds now, not by a remembered flag.
      SetRunAtLogon(!RunAtLogonSet());
      break;
    case IDM_HISTORY:
      ShowHistory();
      break;
    case IDM_EXIT:
      // WM_DESTROY then removes the icon, closes the history window and ends the message loop.
      DestroyWindow(window_);
      break;
    default:
      break;
  }
}

void Watcher::OpenMonitor() {
  const std::wstring folder = OwnFolder();
  // The monitor must sit in the same folder as this executable; it also starts in that folder.
  const std::wstring program = folder + MONITOR_PROGRAM;
  // A monitor already running brings itself forward when a second one starts; it may take the
  // foreground from us for that.
  AllowSetForegroundWindow(ASFW_ANY);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  // The process handles are closed at once; the watcher neither waits for the monitor nor tracks
  // it.
  if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return;
  }
  // Any CreateProcessW failure lands here, and the box names the full program path.
  const std::wstring message = L"找不到" + program;
  MessageBoxW(nullptr, message.c_str(), L"printer-watch", MB_OK | MB_ICONERROR);
}

void Watcher::ShowHistory() {
  // Only one history window exists; later calls just bring it forward.
  if (historyWindow_ == nullptr) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    historyWindow_ = CreateWindowExW(0, HISTORY_WINDOW_CLASS, L"提醒记录", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                     MulDiv(640, dpi, 96), MulDiv(400, dpi, 96), nullptr, nullptr, instance_, nullptr);
    if (historyWindow_ == nullptr) return;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // The font is made once and kept for later windows, since the list is rebuilt each time the
    // window opens.
    if (listFont_ == nullptr && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
      listFont_ = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    historyList_ = CreateWindowExW(0, L"LISTBOX", nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL,
                                   0, 0, 0, 0, historyWindow_, nullptr, instance_, nullptr);
    if (listFont_ != nullptr) SendMessageW(historyList_, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_), FALSE);
    RECT client{};
    GetClientRect(historyWindow_, &client);
    // The list fills the client area; WM_SIZE in HandleHistory keeps it so.
    MoveWindow(historyList_, 0, 0, client.right, client.bottom, FALSE);
    FillHistoryList();
    ShowWindow(historyWindow_, SW_SHOWNORMAL);
  }
  SetForegroundWindow(historyWindow_);
}

void Watcher::FillHistoryList() {
  // Redraw is off while the list is emptied and refilled, so it does not flicker row by row.
  SendMessageW(historyList_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(historyList_, LB_RESETCONTENT, 0, 0);
  int widest = 0;
  HDC dc = GetDC(historyList_);
  // Rows are measured in the list's own font, so the widths match what is drawn.
  HGDIOBJ old = listFont_ != nullptr ? SelectObject(dc, listFont_) : nullptr;
  // The newest first.
  for (auto entry = history_.rbegin(); entry != history_.rend(); ++entry) {
    const std::wstring row = Wide(watch::HistoryRow(*entry));
    SendMessageW(historyList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    SIZE extent{};
    if (GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(row.size()), &extent)) widest = std::max<int>(widest, extent.cx);
  }
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(historyList_, dc);
  // A list box does not work out its own horizontal scroll range; the widest row plus 8 pixels of
  // margin sets it.
  SendMessageW(historyList_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
  SendMessageW(historyList_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(historyList_, nullptr, TRUE);
}

LRESULT Watcher::HandleHistory(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // lParam holds the new client width and height.
      if (historyList_ != nullptr) MoveWindow(historyList_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_DESTROY:
      // The list is a child and dies with the window; clearing both handles makes the next
      // ShowHistory build afresh and stops Record refilling a dead list.
      historyWindow_ = nullptr;
      historyList_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT Watcher::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The nonzero test keeps WM_NULL, which ShowMenu posts, from passing as TaskbarCreated when
  // registration failed.
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    AddIcon();  // Explorer restarted and forgot every icon
    return 0;
  }
  switch (message) {
    case WM_TRAY:
      // The low word of lParam carries the mouse or balloon event on the icon.
      switch (LOWORD(lParam)) {
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
          ShowMenu();
          break;
        case WM_LBUTTONDBLCLK:
        case NIN_BALLOONUSERCLICK:
          OpenMonitor();
          break;
        default:
          break;
      }
      return 0;
    case WM_TIMER:
      if (wParam == POLL_TIMER) {
        // Killed first, so the timer acts as a one-shot; PollNow arms the next wait.
        KillTimer(window, POLL_TIMER);
        PollNow();
      }
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY: {
      NOTIFYICONDATAW data = IconData();
      Shell_NotifyIconW(NIM_DELETE, &data);
      // The history window has no owner, so it is destroyed here rather than along with window_.
      if (historyWindow_ != nullptr) DestroyWindow(historyWindow_);
      PostQuitMessage(0);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace
}  // namespace printer_watch

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::u16string> args;
  // Index 0 is the program's own path; a failed CommandLineToArgvW leaves no arguments.
  for (int i = 1; argv != nullptr && i < argc; ++i) {
    const std::wstring arg(argv[i]);
    args.emplace_back(arg.begin(), arg.end());
  }
  LocalFree(argv);
  const watch::ParsedOptions parsed = watch::ParseWatchOptions(args);
  if (parsed.error || parsed.options.help) {
    const std::u16string text = parsed.error ? *parsed.error + u"\n\n" + watch::WatchUsage() : watch::WatchUsage();
    MessageBoxW(nullptr, printer_watch::Wide(text).c_str(), L"printer-watch", MB_OK | (parsed.error ? MB_ICONERROR : MB_ICONINFORMATION));
    // A bad option exits with 2, and help with 0, before any window or mutex exists.
    return parsed.error ? 2 : 0;
  }

  // One watcher per session: a second start leaves the first alone and succeeds.
  HANDLE instanceMutex = CreateMutexW(nullptr, FALSE, printer_watch::Wide(platform::WATCHER_INSTANCE_MUTEX));
  // CreateMutexW opens an existing mutex and reports ERROR_ALREADY_EXISTS, so that must be read
  // straight after the call; holding the handle until exit keeps the name alive. A failed creation
  // runs without the guard.
  if (instanceMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(instanceMutex);
    return 0;
  }

  printer_watch::Watcher watcher(instance, parsed.options.intervalSeconds);
  printer_watch::g_watcher = &watcher;
  if (!watcher.Create()) return 1;
  MSG message;
  // GetMessageW returns -1 on error, so only a positive result keeps the loop going; WM_QUIT from
  // WM_DESTROY ends it.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Cleared before the Watcher on the stack is destroyed.
  printer_watch::g_watcher = nullptr;
  if (instanceMutex != nullptr) CloseHandle(instanceMutex);
  return 0;
}
