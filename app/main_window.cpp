#include "app/main_window.h"

#include <algorithm>
#include <climits>

#include "app/about_dialog.h"
#include "app/resource_ids.h"
#include "platform/file_output.h"
#include "app/settings_rows.h"
#include "printerdata/description_blob.h"
#include "settings/settings_page.h"

CVarneskLaserPrinterStatusMonitorDlg::CVarneskLaserPrinterStatusMonitorDlg(platform::LibraryLoader& loader,
                                                                           printerdata::PrinterCache& cache)
    : ModalDialog(IDD_MAIN_WINDOW),
      cache_(cache),
      port_(loader, prompts_),
      windowIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      settingsPage(cache),
      statusPage(port_, cache) {}

// The main window's tables go with it; the pages release their own as members.
CVarneskLaserPrinterStatusMonitorDlg::~CVarneskLaserPrinterStatusMonitorDlg() { cache_.ReleaseMainWindowTables(); }

bool CVarneskLaserPrinterStatusMonitorDlg::OnInit() {
  tabControl.Attach(Item(IDC_PAGE_TABS));
  windowOps_.emplace(hwnd_);
  const startup::StartupResult started =
      app::InitMainWindow(*this, port_, cache_, [](std::span<const std::uint8_t> blob) {
        // The copy is a convenience for the user; failing to write it changes nothing.
        platform::WriteWholeFile(printerdata::DAT_FILE_NAME, blob);
      });
  settingsPage.KeepRows(app::BuiltRows(started.rows));
  return true;
}

bool CVarneskLaserPrinterStatusMonitorDlg::OnCommand(int id, int code, HWND control) {
  if (code == BN_CLICKED && id == IDC_SAVE) {
    app::SaveSettings(*this, port_, cache_, settingsPage.Rows());
    return true;
  }
  if (code == BN_CLICKED && id == IDC_RESTORE_DEFAULTS) {
    app::RestoreDefaults(*this, port_);
    return true;
  }
  return ModalDialog::OnCommand(id, code, control);
}

bool CVarneskLaserPrinterStatusMonitorDlg::OnNotify(int id, const NMHDR& header, LRESULT& result) {
  if (id != IDC_PAGE_TABS || header.code != TCN_SELCHANGE) return false;
  app::SelectPage(*this, tabControl.GetCurSel());
  result = 0;
  return true;
}

bool CVarneskLaserPrinterStatusMonitorDlg::OnSysCommand(WPARAM command, LPARAM parameter) {
  app::OnSystemCommand(*this, static_cast<unsigned>(command), parameter);
  return true;
}

bool CVarneskLaserPrinterStatusMonitorDlg::OnPaint() {
  if (!IsMinimised()) return false;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd_, &paint);
  SendMsg(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc));
  const RECT client = ClientRect();
  // The system's icon size already follows the DPI, so the drawing needs no scaling of its own.
  const app::Point at = app::MinimisedIconPosition(client.right - client.left, client.bottom - client.top,
                                                   GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  DrawIcon(dc, at.x, at.y, windowIcon);
  EndPaint(hwnd_, &paint);
  return true;
}

bool CVarneskLaserPrinterStatusMonitorDlg::HasSystemMenu() { return SystemMenu() != nullptr; }

std::u16string CVarneskLaserPrinterStatusMonitorDlg::LoadResourceText(int id) {
  // With a zero buffer size LoadStringW hands out the resource's own text, not terminated.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) return {};
  return std::u16string(text, text + length);
}

void CVarneskLaserPrinterStatusMonitorDlg::AppendSystemMenuSeparator() {
  AppendMenuW(SystemMenu(), MF_SEPARATOR, 0, nullptr);
}

void CVarneskLaserPrinterStatusMonitorDlg::AppendSystemMenuItem(unsigned command, std::u16string_view text) {
  AppendMenuW(SystemMenu(), MF_STRING, command, ui::win32::Wide(text).c_str());
}

void CVarneskLaserPrinterStatusMonitorDlg::SetIcons() {
  SetIcon(ICON_BIG, windowIcon);
  SetIcon(ICON_SMALL, windowIcon);
}

void CVarneskLaserPrinterStatusMonitorDlg::SetTitle(std::u16string_view title) { SetText(title); }

ui::Rect CVarneskLaserPrinterStatusMonitorDlg::TabClientRect() {
  const RECT rect = tabControl.ClientRect();
  return {rect.left, rect.top, rect.right, rect.bottom};
}

void CVarneskLaserPrinterStatusMonitorDlg::InsertTab(int index, std::u16string_view text) {
  tabControl.InsertItem(index, text);
}

void CVarneskLaserPrinterStatusMonitorDlg::CreatePage(app::Page page) { PageWindow(page).Create(tabControl.Handle()); }

int CVarneskLaserPrinterStatusMonitorDlg::PageContentWidth(app::Page page) {
  HWND window = PageWindow(page).Handle();
  int left = INT_MAX;
  int right = 0;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    left = std::min<int>(left, rect.left);
    right = std::max<int>(right, rect.right);
  }
  return left == INT_MAX ? 0 : right + std::max(left, 0);
}

void CVarneskLaserPrinterStatusMonitorDlg::WidenWindow(int pixels) {
  RECT window{};
  GetWindowRect(hwnd_, &window);
  SetWindowPos(hwnd_, nullptr, window.left - pixels / 2, window.top, window.right - window.left + pixels,
               window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT tabs{};
  GetWindowRect(tabControl.Handle(), &tabs);
  SetWindowPos(tabControl.Handle(), nullptr, 0, 0, tabs.right - tabs.left + pixels, tabs.bottom - tabs.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void CVarneskLaserPrinterStatusMonitorDlg::MovePage(app::Page page, ui::Rect rect) {
  PageWindow(page).Move(RECT{rect.left, rect.top, rect.right, rect.bottom});
}

void CVarneskLaserPrinterStatusMonitorDlg::ShowPage(app::Page page, bool visible) { PageWindow(page).Show(visible); }

void CVarneskLaserPrinterStatusMonitorDlg::SelectTab(int index) { tabControl.SetCurSel(index); }

void CVarneskLaserPrinterStatusMonitorDlg::CloseWithOk() { End(IDOK); }

void CVarneskLaserPrinterStatusMonitorDlg::CloseWithCancel() { End(IDCANCEL); }

void CVarneskLaserPrinterStatusMonitorDlg::RunAboutBox() {
  CAboutDlg about;
  about.Run(hwnd_);
}

void CVarneskLaserPrinterStatusMonitorDlg::DefaultSystemCommand(unsigned command, std::intptr_t parameter) {
  DefWindowProcW(hwnd_, WM_SYSCOMMAND, command, parameter);
}

ui::WindowOps& CVarneskLaserPrinterStatusMonitorDlg::PageOps(app::Page page) {
  if (page == app::Page::Status) return statusPage.Ops();
  return settingsPage.Ops();
}

ui::win32::Page& CVarneskLaserPrinterStatusMonitorDlg::PageWindow(app::Page page) {
  if (page == app::Page::Status) return statusPage;
  return settingsPage;
}
