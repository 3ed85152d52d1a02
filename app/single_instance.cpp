#include "app/single_instance.h"

#include "app/main_window_logic.h"
#include "app/startup_progress.h"
#include "platform/instance_names.h"
#include "ui/win32/window.h"

namespace app {

MonitorInstance::MonitorInstance() {
  mutex_ = CreateMutexW(nullptr, FALSE, ui::win32::Wide(platform::MONITOR_INSTANCE_MUTEX).c_str());
  // Held, not merely present: a program that only looks at the mutex keeps it in existence
  // without holding it. An abandoned one (a monitor that crashed) is ours now.
  if (mutex_ == nullptr) return;  // without the mutex the monitor still runs, as before
  const DWORD waited = WaitForSingleObject(mutex_, 0);
  only_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  if (!only_) {
    CloseHandle(mutex_);
    mutex_ = nullptr;
  }
}

MonitorInstance::~MonitorInstance() {
  if (mutex_ == nullptr) return;
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
}

void BringRunningMonitorForward() {
  HWND main = FindWindowW(L"#32770", ui::win32::Wide(MainWindowTitle()).c_str());
  HWND progress = FindWindowW(ui::win32::Wide(platform::MONITOR_PROGRESS_WINDOW_CLASS).c_str(), nullptr);
  // Boxes are owned by the main window, shown or not; its last active popup is the box it waits on.
  HWND box = main != nullptr ? GetLastActivePopup(main) : nullptr;
  const bool boxOpen = box != nullptr && box != main && IsWindowVisible(box);
  HWND target = nullptr;
  switch (WindowToBringForward(main != nullptr && IsWindowVisible(main), boxOpen,
                               progress != nullptr && IsWindowVisible(progress))) {
    case ForwardWindow::None:
      return;
    case ForwardWindow::Main:
      target = main;
      break;
    case ForwardWindow::Box:
      target = box;
      break;
    case ForwardWindow::Progress:
      target = progress;
      break;
  }
  if (IsIconic(main)) ShowWindowAsync(main, SW_RESTORE);
  // This start came from the user and may take the foreground; the running monitor is allowed
  // to as well, should it activate a window of its own in answer.
  DWORD processId = 0;
  GetWindowThreadProcessId(target, &processId);
  AllowSetForegroundWindow(processId);
  SetForegroundWindow(target);
}

}  // namespace app
