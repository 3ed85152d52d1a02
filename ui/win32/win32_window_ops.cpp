/*
 * Implements the window operations over one window handle: each control call finds the child by ID
 * with GetDlgItem and wraps it in a thin typed window class, message box calls go through the
 * message box helpers, and labels and drop-downs are created here as children of the window. Label
 * fonts are created on demand, cached by their whole description, and deleted with this object.
 */
#include "ui/win32/win32_window_ops.h"

#include <algorithm>

#include "ui/dpi.h"
#include "ui/win32/combo_box.h"
#include "ui/win32/message_box.h"
#include "ui/win32/progress_bar.h"
#include "ui/win32/window.h"

namespace ui::win32 {

Win32WindowOps::~Win32WindowOps() {
  // Deleted here, after the labels using them are expected to be gone with the window.
  for (const auto& entry : fonts_) DeleteObject(entry.second);
}

int Win32WindowOps::Dpi() {
  // The program is aware of the system DPI only, which every screen context reports; the
  // per-window query is missing before Windows 10.
  HDC dc = GetDC(window_);
  // A failed GetDC or a zero answer falls back to the standard DPI, so callers never scale by 0.
  const int dpi = dc == nullptr ? 0 : GetDeviceCaps(dc, LOGPIXELSY);
  if (dc != nullptr) ReleaseDC(window_, dc);
  return dpi > 0 ? dpi : ui::STANDARD_DPI;
}

void Win32WindowOps::AppMessage(std::u16string_view text) {
  // Owned by the top-level window, so that window cannot be used while the box is up.
  AppMessageBox(GetAncestor(window_, GA_ROOT), text);
}

Answer Win32WindowOps::OwnedMessage(std::u16string_view text, std::optional<std::u16string_view> caption,
                                    Buttons buttons, Icon icon) {
  UINT type = buttons == Buttons::YesNo ? MB_YESNO : MB_OK;
  if (icon == Icon::Warning) type |= MB_ICONWARNING;
  // Any other result, IDOK or 0 when the box could not be shown, reads as Ok.
  switch (OwnedMessageBox(window_, text, caption, type)) {
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    default:
      return Answer::Ok;
  }
}

void Win32WindowOps::SetText(ControlId id, std::u16string_view text) { Window(Control(id)).SetText(text); }

void Win32WindowOps::Show(ControlId id, bool visible) { Window(Control(id)).Show(visible); }

void Win32WindowOps::Enable(ControlId id, bool enabled) { EnableWindow(Control(id), enabled ? TRUE : FALSE); }

void Win32WindowOps::ComboInsert(ControlId id, int index, std::u16string_view text) {
  ComboBox(Control(id)).InsertString(index, text);
}

void Win32WindowOps::ComboSetCurSel(ControlId id, int index) { ComboBox(Control(id)).SetCurSel(index); }

int Win32WindowOps::ComboGetCurSel(ControlId id) {
  // A missing control has no selection; SendMessage to no window would answer 0, a real index.
  HWND combo = Control(id);
  return combo == nullptr ? CB_ERR : ComboBox(combo).GetCurSel();
}

void Win32WindowOps::ComboSetItemHeight(ControlId id, int height) { ComboBox(Control(id)).SetItemHeight(0, height); }

void Win32WindowOps::ComboSetDroppedHeight(ControlId id, int height) {
  // A drop-down list's window height is its height when dropped; keep left, top and width.
  HWND combo = Control(id);
  RECT rect{};
  GetWindowRect(combo, &rect);
  // GetWindowRect gives screen coordinates; mapping both corners into the parent's client area
  // yields the coordinates MoveWindow expects for a child.
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
  MoveWindow(combo, rect.left, rect.top, rect.right - rect.left, height, TRUE);
}

void Win32WindowOps::ProgressSetRange(ControlId id, int low, int high) { ProgressBar(Control(id)).SetRange(low, high); }

void Win32WindowOps::ProgressSetStep(ControlId id, int step) { ProgressBar(Control(id)).SetStep(step); }

void Win32WindowOps::ProgressSetPos(ControlId id, int position) { ProgressBar(Control(id)).SetPos(position); }

HFONT Win32WindowOps::Font(const FontDesc& wanted) {
  // Linear search comparing every field, face name included; one entry per distinct description.
  auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& entry) { return entry.first == wanted; });
  if (found != fonts_.end()) return found->second;
  LOGFONTW logFont{};
  logFont.lfHeight = wanted.height;
  logFont.lfWeight = wanted.weight;
  logFont.lfCharSet = wanted.charSet;
  logFont.lfPitchAndFamily = wanted.pitchAndFamily;
  // lfFaceName holds at most 31 characters and its terminator.
  const std::size_t length = std::min<std::size_t>(wanted.faceName.size(), LF_FACESIZE - 1);
  std::copy_n(wanted.faceName.begin(), length, logFont.lfFaceName);
  HFONT font = CreateFontIndirectW(&logFont);
  // A failed creation is not cached: it is retried on the next request and null is returned, which
  // WM_SETFONT takes as the system font.
  if (font != nullptr) fonts_.emplace_back(wanted, font);
  return font;
}

void Win32WindowOps::CreateLabel(Rect rect, std::uint32_t style, std::u16string_view text, const FontDesc& font) {
  // The style is passed unchanged, so the caller must include WS_CHILD and WS_VISIBLE for a
  // visible child. Every label gets the same ID, so labels cannot be told apart by ID afterwards.
  HWND label = CreateWindowExW(0, L"STATIC", Wide(text).c_str(), style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, window_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(NO_CONTROL_ID)),
                               GetModuleHandleW(nullptr), nullptr);
  if (label != nullptr) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(Font(font)), TRUE);
}

void Win32WindowOps::CreateDropDown(ControlId id, Rect rect, std::uint32_t style) {
  HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, window_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  // WM_GETFONT answers the parent's font, or null for the system font.
  if (combo != nullptr) SendMessageW(combo, WM_SETFONT, SendMessageW(window_, WM_GETFONT, 0, 0), TRUE);
}

}  // namespace ui::win32
