// Looking at and acting on another process's windows as a user would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct MessageBoxInfo {
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttons;  // control IDs of the visible buttons, in window order
  bool hasIcon = false;
};

std::vector<HWND> TopLevelWindows(DWORD processId);
std::wstring WindowText(HWND window);
std::wstring ControlText(HWND parent, int id);
bool IsDialog(HWND window);
std::wstring WindowClass(HWND window);
// The start-up progress window, a window of its own class.
bool IsProgressWindow(HWND window);
// The process's progress window, shown or not, or none.
HWND FindProgressWindow(DWORD processId);
// The main window is the dialog that holds the page tabs.
bool IsMainWindow(HWND window);
// Wine's message box keeps its text in control 0xFFFF and its icon in control 1088.
MessageBoxInfo ReadMessageBox(HWND box);
// Presses a dialog's button the way the dialog would hear it.
void PressButton(HWND dialog, int id);

HWND FindDialogByCaption(DWORD processId, const std::wstring& caption);
// An open popup menu (window class #32768) of the process, or none.
HWND VisibleMenu(DWORD processId);
// The two pages live as child dialogs of the tab control; the status page is the one that
// holds the status frame.
HWND StatusPage(HWND mainWindow);
HWND SettingsPage(HWND mainWindow);

struct ProgressInfo {
  int low = 0;
  int high = 0;
  int position = 0;
  friend bool operator==(const ProgressInfo&, const ProgressInfo&) = default;
};
// Range and position of a progress bar, read through messages whose answers are the values.
ProgressInfo ReadProgress(HWND parent, int id);

std::vector<std::wstring> TabTexts(HWND mainWindow);
int SelectedTab(HWND mainWindow);
// Texts of a window's static controls, in creation order.
std::vector<std::wstring> StaticTexts(HWND parent);
// The static controls themselves, in the same order.
std::vector<HWND> StaticControls(HWND parent);
// The items of another process's drop-down list and its selection (-1: none).
std::vector<std::wstring> ComboItems(HWND combo);
int ComboSelection(HWND combo);
// Sets the selection as the user's choice would leave it; true when the control took it.
bool SelectComboItem(HWND combo, int index);

// Moves the mouse to a point on the screen and clicks the left button there.
void ClickAt(POINT screenPoint);
// The header of one tab, in the tab control's client coordinates; empty when there is none.
RECT TabItemRect(HWND mainWindow, int index);
// A window's rectangle in the client coordinates of another window.
RECT RectIn(HWND window, HWND reference);
// Clicks the tab's header with the mouse, so the program hears the change like from a user.
bool ClickTab(HWND mainWindow, int index);

}  // namespace e2e
