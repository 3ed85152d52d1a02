// The watcher's resource and command IDs and the names by which others find its window; shared
// by the program, its .rc and the end-to-end tests.
#pragma once

#define IDI_WATCH_NORMAL 101
#define IDI_WATCH_WARNING 102
#define IDI_WATCH_FAULT 103
#define IDI_WATCH_NOT_CONNECTED 104

#define IDM_OPEN_MONITOR 40001
#define IDM_CHECK_NOW 40002
#define IDM_PAUSE_HOUR 40003
#define IDM_MUTE 40004
#define IDM_RUN_AT_LOGON 40005
#define IDM_HISTORY 40006
#define IDM_EXIT 40007

#ifndef RC_INVOKED
namespace printer_watch {

// The hidden window that owns the icon; a top-level window, so it hears TaskbarCreated.
inline constexpr wchar_t WINDOW_CLASS[] = L"VarneskLaserPrinterWatch";
inline constexpr wchar_t HISTORY_WINDOW_CLASS[] = L"VarneskLaserPrinterWatchHistory";
inline constexpr unsigned TRAY_ICON_ID = 1;
// Under %LOCALAPPDATA%.
inline constexpr wchar_t DATA_FOLDER[] = L"printer-watch";
inline constexpr wchar_t HISTORY_FILE[] = L"history.jsonl";
// The value in the user's Run key.
inline constexpr wchar_t RUN_VALUE_NAME[] = L"VarneskLaserPrinterWatch";
inline constexpr wchar_t MONITOR_PROGRAM[] = L"VarneskLaserPrinterStatusMonitor.exe";

}  // namespace printer_watch
#endif
