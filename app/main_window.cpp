/*
 * Carries out, on the Win32 dialog, what the main-window logic decides, by implementing each call
 * of the shell seam with the tab control, the two page windows, the system menu, the cursor and
 * the progress window. OnInit prepares the tab control and the window operations, then runs
 * start-up through InitMainWindow and hands the built rows to the settings page for later Saves.
 * Clicks, tab changes, system commands and dialog keys are all passed to the logic functions. The
 * start-up progress window is made at the first progress call, pumped there and by the loader
 * before each library load, hidden when start-up ends and destroyed by a posted message.
 */
#include "app/main_window.h"

#include <algorithm>
#include <climits>

#include "app/about_dialog.h"
#include "app/resource_ids.h"
#include "platform/file_output.h"
#include "app/settings_rows.h"
#include "platform/instance_names.h"
#include "printerdata/description_blob.h"
#include "settings/settings_page.h"

// Members are built in declaration order, so startupProgress_ and prompts_ already exist when
// pumpingLoader_ and port_ take references to them.
CVarneskLaserPrinterStatusMonitorDlg::CVarneskLaserPrinterStatusMonitorDlg(platform::LibraryLoader& loader,
                                                                           printerdata::PrinterCache& cache)
    : ModalDialog(IDD_MAIN_WINDOW),
      cache_(cache),
      pumpingLoader_(loader, startupProgress_),
      port_(pumpingLoader_, prompts_),
      windowIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      settingsPage(cache),
      statusPage(port_, cache) {}

// The main window's tables go with it; the pages release their own as members.
CVarneskLaserPrinterStatusMonitorDlg::~CVarneskLaserPrinterStatusMonitorDlg() { cache_.ReleaseMainWindowTables(); }

bool CVarneskLaserPrinterStatusMonitorDlg::OnInit() {
  // Attached before start-up runs, because InitMainWindow reads TabClientRect and inserts tabs at
  // once.
  tabControl.Attach(Item(IDC_PAGE_TABS));
  // Dpi() and Ops() dereference windowOps_, so it must exist before InitMainWindow asks for the
  // DPI.
  windowOps_.emplace(hwnd_);
  const startup::StartupResult started =
      app::InitMainWindow(*this, port_, cache_, [](std::span<const std::uint8_t> blob) {
        // The copy is a convenience for the user; failing to write it changes nothing.
        platform::WriteWholeFile(printerdata::DAT_FILE_NAME, blob);
      });
  // The rows are kept whatever start-up's outcome; Save later reads them back from here.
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
  // Any other control or notification code gets the base dialog's handling.
  return ModalDialog::OnCommand(id, code, control);
}

bool CVarneskLaserPrinterStatusMonitorDlg::OnNotify(int id, const NMHDR& header, LRESULT& result) {
  // Returning false leaves every other notification unhandled.
  if (id != IDC_PAGE_TABS || header.code != TCN_SELCHANGE) return false;
  app::SelectPage(*this, tabControl.GetCurSel());
  result = 0;
  return true;
}

// Always handled: OnSystemCommand either opens the About box or passes the command to
// DefWindowProcW itself.
bool CVarneskLaserPrinterStatusMonitorDlg::OnSysCommand(WPARAM command, LPARAM parameter) {
  app::OnSystemCommand(*this, static_cast<unsigned>(command), parameter);
  return true;
}

bool CVarneskLaserPrinterStatusMonitorDlg::OnPaint() {
  // Only the minimised window is drawn here; otherwise false lets the normal painting run.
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

namespace {

// Posted when start-up has ended: handled once the main window is shown and active, so the
// hidden progress window can go without handing the activation to another program.
constexpr UINT kDestroyStartupProgress = WM_APP + 1;

}  // namespace

bool CVarneskLaserPrinterStatusMonitorDlg::OnOtherMessage(UINT message, WPARAM, LPARAM) {
  if (message != kDestroyStartupProgress) return false;
  startupProgress_.Destroy();
  return true;
}

void CVarneskLaserPrinterStatusMonitorDlg::ShowStartupProgress(const app::StartupProgressView& view) {
  // Created lazily, at the main window's DPI, so a start-up that never reports progress never
  // makes the window.
  if (startupProgress_.Handle() == nullptr) {
    const app::ProgressLayout layout = app::StartupProgressLayout(Dpi());
    startupProgress_.Create({.className = platform::MONITOR_PROGRESS_WINDOW_CLASS,
                             .title = app::MainWindowTitle(),
                             .cancelText = app::PROGRESS_CANCEL_TEXT,
                             .icon = windowIcon,
                             .range = app::PROGRESS_RANGE,
                             .client = layout.client,
                             .text = layout.text,
                             .bar = layout.bar,
                             .button = layout.button});
  }
  startupProgress_.Update(view.text, view.position);
  // Handling the waiting messages here is what lets a cancel click be seen by
  // StartupCancelRequested.
  startupProgress_.HandleWaitingMessages();
}

void CVarneskLaserPrinterStatusMonitorDlg::EndStartupProgress() {
  if (startupProgress_.Handle() == nullptr) return;
  // Destroying it now would pass the activation elsewhere; the posted message is handled only once
  // the modal loop runs with the main window shown.
  startupProgress_.HideKeepingActivation();
  PostMessageW(hwnd_, kDestroyStartupProgress, 0, 0);
}

void CVarneskLaserPrinterStatusMonitorDlg::BusyCursor(bool busy) {
  if (busy) {
    // The cursor in use is remembered so the end of the busy period can put it back.
    cursorBeforeBusy_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  } else {
    SetCursor(cursorBeforeBusy_ != nullptr ? cursorBeforeBusy_ : LoadCursorW(nullptr, IDC_ARROW));
    // Cleared so a second call without busy falls back to the arrow.
    cursorBeforeBusy_ = nullptr;
  }
}

bool CVarneskLaserPrinterStatusMonitorDlg::HasSystemMenu() { return SystemMenu() != nullptr; }

std::u16string CVarneskLaserPrinterStatusMonitorDlg::LoadResourceText(int id) {
  // With a zero buffer size LoadStringW hands out the resource's own text, not terminated.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
  // A missing string gives an empty text, which makes InitMainWindow leave the About item out.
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
  // Only direct children are walked; each screen rectangle is mapped into the page's client
  // coordinates.
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    left = std::min<int>(left, rect.left);
    right = std::max<int>(right, rect.right);
  }
  // With children spanning 7 to 300 this returns 307, repeating the left margin on the right; a
  // page with no children gives 0.
  return left == INT_MAX ? 0 : right + std::max(left, 0);
}

void CVarneskLaserPrinterStatusMonitorDlg::WidenWindow(int pixels) {
  RECT window{};
  GetWindowRect(hwnd_, &window);
  // Moving left by half the growth keeps the centre: 100 extra pixels move the left edge 50
  // pixels. An odd count such as 7 moves it 3.
  SetWindowPos(hwnd_, nullptr, window.left - pixels / 2, window.top, window.right - window.left + pixels,
               window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT tabs{};
  GetWindowRect(tabControl.Handle(), &tabs);
  // The tab control grows by the full amount in place, SWP_NOMOVE keeping its position.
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
  // Any page other than Status is answered by the settings page.
  if (page == app::Page::Status) return statusPage.Ops();
  return settingsPage.Ops();
}

ui::win32::Page& CVarneskLaserPrinterStatusMonitorDlg::PageWindow(app::Page page) {
  if (page == app::Page::Status) return statusPage;
  return settingsPage;
}
