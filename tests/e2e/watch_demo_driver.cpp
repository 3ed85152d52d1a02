// Drives a running watcher for the README's pictures: on each line read from standard input
// ("check", "menu", "history", "exit") it acts as a person would through the icon and answers
// "ready" once the result can be on screen, so the script can take the picture.
#include <windows.h>

#include <iostream>
#include <string>

#include "tools/printer_watch/watch_ids.h"

namespace {

constexpr UINT WM_TRAY = WM_APP + 1;  // the watcher's icon message

HWND FindWatcher() {
  for (int i = 0; i < 400; ++i) {
    if (HWND window = FindWindowW(printer_watch::WINDOW_CLASS, nullptr)) return window;
    Sleep(50);
  }
  return nullptr;
}

}  // namespace

int main() {
  HWND window = FindWatcher();
  if (!window) {
    std::cout << "no watcher window" << std::endl;
    return 1;
  }
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    DWORD_PTR ignored = 0;
    if (line == "check") {
      SendMessageTimeoutW(window, WM_COMMAND, IDM_CHECK_NOW, 0, SMTO_NORMAL, 20000, &ignored);
    } else if (line == "menu") {
      // Where a person's click on an icon near the screen's lower right would be.
      SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 260, GetSystemMetrics(SM_CYSCREEN) - 260);
      PostMessageW(window, WM_TRAY, printer_watch::TRAY_ICON_ID, WM_RBUTTONUP);
    } else if (line == "history") {
      keybd_event(VK_ESCAPE, 0, 0, 0);
      keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
      Sleep(200);
      PostMessageW(window, WM_COMMAND, IDM_HISTORY, 0);
    } else if (line == "exit") {
      PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
      std::cout << "ready" << std::endl;
      break;
    }
    Sleep(1500);
    std::cout << "ready" << std::endl;
  }
  return 0;
}
