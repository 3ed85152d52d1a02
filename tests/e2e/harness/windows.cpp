/*
 * Finds another process's windows by enumerating top-level and child windows and filtering them by
 * owning process, window class and known control IDs, then reads and drives them with window
 * messages. Dialogs are recognised by the standard dialog class "#32770", and the main window is
 * the dialog that also holds the page-tab control; its pages are the dialog children of that
 * control. Text is read with messages the system carries across processes. Tab-control messages
 * that take pointers go through RemoteBuffer, memory allocated inside the target process. Clicks
 * are posted as WM_COMMAND, sent as mouse messages to the tab control, or injected as real input.
 */
#include "tests/e2e/harness/windows.h"

#include <commctrl.h>

#include <cstddef>

#include "app/resource_ids.h"
#include "platform/instance_names.h"

namespace e2e {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 1088;

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  // Names longer than 63 characters are truncated to fit the buffer.
  GetClassNameW(window, name, 64);
  return name;
}

// Enumeration callbacks must be stdcall on x86, which a lambda is not.
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  // LPARAM carries the caller's vector. Returning TRUE keeps the enumeration going over every
  // window.
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<HWND> PageWindows(HWND mainWindow) {
  std::vector<HWND> pages;
  HWND tabs = GetDlgItem(mainWindow, IDC_PAGE_TABS);
  // Only direct children of the tab control are walked, and only dialogs among them count as
  // pages.
  for (HWND child = GetWindow(tabs, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsDialog(child)) pages.push_back(child);
  }
  return pages;
}

// Messages whose arguments point into memory are not carried across processes; the buffer
// has to live in the program's own address space.
class RemoteBuffer {
 public:
  // When the process cannot be opened or the memory cannot be committed, address_ stays null.
  // Callers must check Valid before any Write or Read.
  RemoteBuffer(HWND window, size_t size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    // A size of 0 with MEM_RELEASE frees the whole region that VirtualAllocEx reserved.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool Valid() const { return address_ != nullptr; }
  void* Address(size_t offset = 0) const { return static_cast<std::byte*>(address_) + offset; }
  bool Write(size_t offset, const void* data, size_t size) const {
    return WriteProcessMemory(process_, Address(offset), data, size, nullptr);
  }
  bool Read(size_t offset, void* data, size_t size) const {
    return ReadProcessMemory(process_, Address(offset), data, size, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId) {
  std::vector<HWND> all;
  // EnumWindows lists top-level windows of every process, so the owner check keeps only those
  // created by threads of processId.
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> found;
  for (HWND window : all) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId) found.push_back(window);
  }
  return found;
}

std::wstring WindowText(HWND window) {
  // WM_GETTEXT is carried across processes; GetWindowText would not ask the control.
  wchar_t text[1024] = {};
  // SMTO_ABORTIFHUNG and the 5-second limit keep a hung program from blocking the test. The
  // zero-filled buffer then yields an empty string. Text past 1023 characters is cut.
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return text;
}

std::wstring ControlText(HWND parent, int id) {
  HWND control = GetDlgItem(parent, id);
  // The placeholder makes a missing control show up as a mismatch instead of equalling an expected
  // empty text.
  return control ? WindowText(control) : L"<no control>";
}

bool IsDialog(HWND window) { return ClassName(window) == L"#32770"; }

std::wstring WindowClass(HWND window) { return ClassName(window); }

bool IsProgressWindow(HWND window) {
  const std::u16string_view name = platform::MONITOR_PROGRESS_WINDOW_CLASS;
  // The class-name constant is UTF-16; its units are copied into a wstring so the two can be
  // compared.
  return ClassName(window) == std::wstring(name.begin(), name.end());
}

HWND FindProgressWindow(DWORD processId) {
  for (HWND window : TopLevelWindows(processId)) {
    if (IsProgressWindow(window)) return window;
  }
  return nullptr;
}

bool IsMainWindow(HWND window) { return IsDialog(window) && GetDlgItem(window, IDC_PAGE_TABS) != nullptr; }

MessageBoxInfo ReadMessageBox(HWND box) {
  MessageBoxInfo info;
  info.caption = WindowText(box);
  info.text = ControlText(box, kMessageBoxTextId);
  HWND icon = GetDlgItem(box, kMessageBoxIconId);
  // Wine keeps the icon control visible in a box without an icon; it is just empty then.
  info.hasIcon = icon && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
  for (HWND child : Children(box)) {
    // Hidden buttons are left out, so the list holds only what a user could press.
    if (ClassName(child) == L"Button" && IsWindowVisible(child)) info.buttons.push_back(GetDlgCtrlID(child));
  }
  return info;
}

void PressButton(HWND dialog, int id) {
  SetForegroundWindow(dialog);
  // Posting returns at once, so the test thread is not held while the program's handler runs, for
  // example while it shows the next box. lParam carries the button's handle, as a real click
  // would.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND FindDialogByCaption(DWORD processId, const std::wstring& caption) {
  for (HWND window : TopLevelWindows(processId)) {
    // Only an exact, case-sensitive match of the whole caption counts.
    if (IsDialog(window) && WindowText(window) == caption) return window;
  }
  return nullptr;
}

std::vector<std::wstring> StaticTexts(HWND parent) {
  std::vector<std::wstring> texts;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == L"Static") texts.push_back(WindowText(child));
  }
  return texts;
}

std::vector<HWND> StaticControls(HWND parent) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == L"Static") found.push_back(child);
  }
  return found;
}

std::vector<std::wstring> ComboItems(HWND combo) {
  // Wine carries CB_GETLBTEXT across processes for a combo box that holds its own strings.
  std::vector<std::wstring> items;
  const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  // On failure CB_GETCOUNT returns CB_ERR (-1), so the loop then runs no times.
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0) break;
    // One extra unit holds the terminator that CB_GETLBTEXT writes, and resizing to copied drops
    // it again. For example, "COM3" gives length 4, a 5-unit buffer, and copied 4.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
    items.push_back(text);
  }
  return items;
}

int ComboSelection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

bool SelectComboItem(HWND combo, int index) {
  // CB_SETCURSEL returns the new index, or CB_ERR (-1) when the index is out of range. Index -1
  // clears the selection and also returns -1, so it reads as true.
  return SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == index;
}

void ClickAt(POINT screenPoint) {
  SetCursorPos(screenPoint.x, screenPoint.y);
  INPUT buttons[2] = {};
  // With zero dx and dy and no MOUSEEVENTF_MOVE, both events act at the cursor position set above.
  for (INPUT& button : buttons) button.type = INPUT_MOUSE;
  buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, buttons, sizeof(INPUT));
}

HWND VisibleMenu(DWORD processId) {
  for (HWND window : TopLevelWindows(processId)) {
    // #32768 is the system popup-menu class; only a menu that is shown counts.
    if (ClassName(window) == L"#32768" && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND StatusPage(HWND mainWindow) {
  for (HWND page : PageWindows(mainWindow)) {
    if (GetDlgItem(page, IDC_STATUS_FRAME)) return page;
  }
  return nullptr;
}

HWND SettingsPage(HWND mainWindow) {
  for (HWND page : PageWindows(mainWindow)) {
    // Pages are told apart only by the status frame, so this returns the first page without it.
    if (!GetDlgItem(page, IDC_STATUS_FRAME)) return page;
  }
  return nullptr;
}

ProgressInfo ReadProgress(HWND parent, int id) {
  HWND bar = GetDlgItem(parent, id);
  // PBM_GETRANGE returns the low limit when wParam is TRUE and the high limit when it is FALSE. No
  // PBRANGE pointer is passed, so nothing has to cross processes.
  return {static_cast<int>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0)),
          static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)),
          static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0))};
}

std::vector<std::wstring> TabTexts(HWND mainWindow) {
  HWND tabs = GetDlgItem(mainWindow, IDC_PAGE_TABS);
  std::vector<std::wstring> texts;
  const auto count = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
  constexpr int kChars = 256;
  // One remote block holds the TCITEMW and then a 256-character text buffer. The tab control
  // writes through pszText in its own address space, so the buffer must live there too.
  RemoteBuffer remote(tabs, sizeof(TCITEMW) + kChars * sizeof(wchar_t));
  if (!remote.Valid()) return texts;
  for (int i = 0; i < count; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = static_cast<wchar_t*>(remote.Address(sizeof(TCITEMW)));
    item.cchTextMax = kChars;
    wchar_t text[kChars] = {};
    remote.Write(0, &item, sizeof item);
    // The zeroed text is written first, so a tab that copies nothing still reads back as an empty
    // string.
    remote.Write(sizeof(TCITEMW), text, sizeof text);
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.Address()));
    remote.Read(sizeof(TCITEMW), text, sizeof text);
    // The last unit is forced to a terminator in case the control filled all 256.
    text[kChars - 1] = L'\0';
    texts.emplace_back(text);
  }
  return texts;
}

int SelectedTab(HWND mainWindow) {
  return static_cast<int>(SendMessageW(GetDlgItem(mainWindow, IDC_PAGE_TABS), TCM_GETCURSEL, 0, 0));
}

RECT TabItemRect(HWND mainWindow, int index) {
  HWND tabs = GetDlgItem(mainWindow, IDC_PAGE_TABS);
  RemoteBuffer remote(tabs, sizeof(RECT));
  RECT rect{};
  // Any failed step gives an empty rectangle: no remote memory, an index the control rejects, or a
  // failed read. ClickTab treats an empty rectangle as no tab.
  if (!remote.Valid() ||
      !SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.Address())) ||
      !remote.Read(0, &rect, sizeof rect)) {
    return RECT{};
  }
  return rect;
}

RECT RectIn(HWND window, HWND reference) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // The rectangle is mapped as its two corner points. A null source window means screen
  // coordinates.
  MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool ClickTab(HWND mainWindow, int index) {
  HWND tabs = GetDlgItem(mainWindow, IDC_PAGE_TABS);
  const RECT rect = TabItemRect(mainWindow, index);
  if (IsRectEmpty(&rect)) return false;
  // A header rectangle {10, 2, 90, 22} gives the point (50, 12), in the tab control's client
  // coordinates as its mouse messages expect.
  const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  SetForegroundWindow(mainWindow);
  // Move, down and up are sent in order to the tab control itself, which selects the tab and
  // notifies its parent as it would for a real click.
  SendMessageW(tabs, WM_MOUSEMOVE, 0, point);
  SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(tabs, WM_LBUTTONUP, 0, point);
  return true;
}

}  // namespace e2e
