/*
 * Runs a small top-level progress window with a text line, a bar and a cancel button, built from
 * caller-given rectangles and strings. Create registers the class and passes this object through
 * CreateWindowExW, where WindowProc stores it in the window's user data and routes later messages
 * to HandleMessage. The caller drives the window between pieces of work, with Update and
 * HandleWaitingMessages, and reads CancelRequested, which the button and the close box set.
 * Destroy (also run by the destructor) tears down the window and the font it made.
 */
#include "ui/win32/progress_window.h"

#include <commctrl.h>

#include "ui/win32/window.h"

namespace ui::win32 {
namespace {

constexpr int kCancelId = IDCANCEL;

// An existing class of that name in this module is reused as registered, so a second Create after
// Destroy does not fail on registration; the icon and procedure given then are not applied.
bool RegisterOnce(const std::wstring& className, HICON icon, WNDPROC procedure) {
  WNDCLASSEXW existing{sizeof(existing)};
  if (GetClassInfoExW(GetModuleHandleW(nullptr), className.c_str(), &existing)) return true;
  WNDCLASSEXW windowClass{sizeof(windowClass)};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = icon;
  windowClass.hIconSm = icon;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className.c_str();
  return RegisterClassExW(&windowClass) != 0;
}

// The ID travels in the menu parameter, as child windows take it; the text and the bar get 0.
HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, const Rect& at, HWND parent, int id) {
  return CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                         at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

bool ProgressWindow::Create(const ProgressWindowParts& parts) {
  // An existing window is kept and the new parts are ignored.
  if (hwnd_ != nullptr) return true;
  const std::wstring className = Wide(parts.className);
  if (!RegisterOnce(className, parts.icon, WindowProc)) return false;

  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  // Turns the wanted client size into a frame size for the style, adding caption and borders.
  // Centring example: a work area 1920 wide and a frame 420 wide gives x = (1920 - 420) / 2 = 750.
  RECT frame{0, 0, parts.client.right - parts.client.left, parts.client.bottom - parts.client.top};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + ((work.right - work.left) - width) / 2;
  const int y = work.top + ((work.bottom - work.top) - height) / 2;

  // Passing this lets WindowProc set hwnd_ and route messages sent during creation to
  // HandleMessage before the call returns.
  hwnd_ = CreateWindowExW(0, className.c_str(), Wide(parts.title).c_str(), style, x, y, width, height, nullptr,
                          nullptr, GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) return false;

  // The font of message boxes, which has the Chinese glyphs and already follows the DPI.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // Without the font the controls keep their default one; the bar shows no text and is never given
  // it.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  }
  text_ = Child(L"Static", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, parts.text, hwnd_, 0);
  bar_ = Child(PROGRESS_CLASSW, L"", 0, parts.bar, hwnd_, 0);
  button_ = Child(L"Button", Wide(parts.cancelText).c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON, parts.button, hwnd_,
                  kCancelId);
  for (HWND control : {text_, button_}) {
    if (font_ != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  // PBM_SETRANGE32 takes the low bound in wParam and the high in lParam, so the bar runs 0 to
  // parts.range without the 16-bit limit.
  SendMessageW(bar_, PBM_SETRANGE32, 0, parts.range);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetFocus(button_);
  UpdateWindow(hwnd_);
  return true;
}

void ProgressWindow::Update(std::u16string_view text, int position) {
  if (hwnd_ == nullptr) return;
  SetWindowTextW(text_, Wide(text).c_str());
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void ProgressWindow::HandleWaitingMessages() {
  if (hwnd_ == nullptr) return;
  // Filtered to this window and each of its controls by name: no message of another window
  // (above all the hidden main window's) is taken from the queue here.
  for (HWND window : {hwnd_, text_, bar_, button_}) {
    MSG message{};
    // IsWindow is checked before each peek because dispatching a message may destroy the window.
    while (window != nullptr && IsWindow(window) && PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Not ours to take: left for the loop that waits for it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void ProgressWindow::EnableInput(bool enabled) {
  if (hwnd_ != nullptr) EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

void ProgressWindow::HideKeepingActivation() {
  if (hwnd_ == nullptr) return;
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void ProgressWindow::Destroy() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  // DestroyWindow also destroys the children, so their handles are only cleared. The font is
  // deleted after the controls that use it are gone. cancelRequested_ is not reset.
  hwnd_ = text_ = bar_ = button_ = nullptr;
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
}

LRESULT CALLBACK ProgressWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_NCCREATE find no pointer and get the default procedure.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<ProgressWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* window = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The pointer is cleared before this last message is handled, so nothing sent afterwards reaches
  // the object.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return window->HandleMessage(message, wParam, lParam);
}

LRESULT ProgressWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCancelId) {
        cancelRequested_ = true;
        // Pressed once is enough; the read under way finishes before the program ends.
        EnableWindow(button_, FALSE);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The close box and Alt+F4 cancel; the window goes with the program.
      cancelRequested_ = true;
      // Returning 0 keeps DefWindowProc from destroying the window; it lives until Destroy.
      return 0;
    case WM_CTLCOLORSTATIC:
      // The text on the window's own face, as in a dialog.
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNTEXT));
      // A system colour brush, which is not to be deleted.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace ui::win32
