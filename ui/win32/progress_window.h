// A small top-level window of its own class that shows how far a long read has come, with a
// cancel button. It has no message loop of its own: its owner hands it the messages waiting
// for it between two pieces of work. What it shows and where is decided by its caller.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/window_ops.h"

namespace ui::win32 {

struct ProgressWindowParts {
  std::u16string_view className;
  std::u16string_view title;
  std::u16string_view cancelText;
  HICON icon = nullptr;
  int range = 100;
  Rect client;  // the client area's size; the window is centred on the screen's work area
  Rect text;
  Rect bar;
  Rect button;
};

class ProgressWindow {
 public:
  ProgressWindow() = default;
  ~ProgressWindow() { Destroy(); }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // Makes and shows the window; false when it could not be made.
  bool Create(const ProgressWindowParts& parts);
  void Update(std::u16string_view text, int position);
  // Dispatches the messages queued for this window and its controls, and no other.
  void HandleWaitingMessages();
  // True once the cancel button was pressed or the window was asked to close.
  bool CancelRequested() const { return cancelRequested_; }
  void EnableInput(bool enabled);
  // Hidden with SetWindowPos, which unlike ShowWindow hands the activation to no other window:
  // the next window of ours to be shown takes it, not another program's.
  void HideKeepingActivation();
  void Destroy();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  HWND text_ = nullptr;
  HWND bar_ = nullptr;
  HWND button_ = nullptr;
  HFONT font_ = nullptr;
  bool cancelRequested_ = false;
};

}  // namespace ui::win32
