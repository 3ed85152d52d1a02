#include "app/main_window_logic.h"

#include "app/resource_ids.h"
#include "app/settings_rows.h"
#include "app/status_drawing.h"
#include "ui/dpi.h"

namespace app {

std::u16string MainWindowTitle() { return std::u16string(COMPANY_NAME) + u" " + PRODUCT_TITLE; }

ui::Rect PageRect(ui::Rect tabClient, int dpi) {
  // Fixed figures rather than the tab strip's measured height: measured, the page would sit
  // lower than it always has at 96 DPI.
  const int margin = ui::ScaleForDpi(4, dpi);
  return {tabClient.left + margin, tabClient.top + ui::ScaleForDpi(20, dpi), tabClient.right - margin,
          tabClient.bottom - margin};
}

startup::StartupResult InitMainWindow(MainWindowShell& shell, printer_link::PortLibrary& port,
                                      printerdata::PrinterCache& cache, const printerdata::BlobFileWriter& writeFile) {
  if (shell.HasSystemMenu()) {
    const std::u16string about = shell.LoadResourceText(IDS_ABOUTBOX);
    if (!about.empty()) {
      shell.AppendSystemMenuSeparator();
      shell.AppendSystemMenuItem(ABOUT_COMMAND, about);
    }
  }
  shell.SetIcons();
  shell.SetTitle(MainWindowTitle());

  const int dpi = shell.Dpi();
  ui::Rect pageRect = PageRect(shell.TabClientRect(), dpi);
  shell.InsertTab(0, STATUS_TAB_TEXT);
  shell.CreatePage(Page::Status);
  // The status page's template and the main window's use different font sizes, which do not
  // grow alike at every display scale; where the page's controls would be cut off at the right,
  // the window grows instead.
  const int missing = shell.PageContentWidth(Page::Status) - (pageRect.right - pageRect.left);
  if (missing > 0) {
    shell.WidenWindow(missing);
    pageRect = PageRect(shell.TabClientRect(), dpi);
  }
  shell.MovePage(Page::Status, pageRect);
  shell.InsertTab(1, SETTINGS_TAB_TEXT);
  shell.CreatePage(Page::Settings);
  shell.MovePage(Page::Settings, pageRect);
  shell.ShowPage(Page::Status, true);
  shell.ShowPage(Page::Settings, false);
  shell.SelectTab(0);

  StatusPageDrawing statusPage(shell.PageOps(Page::Status));
  startup::StartupResult result = startup::RunStartup(port, cache, statusPage, writeFile);
  shell.EndStartupProgress();
  switch (result.outcome) {
    case startup::StartupOutcome::NoPrinter:
    case startup::StartupOutcome::Stopped:
      shell.CloseWithOk();
      break;
    case startup::StartupOutcome::DescriptionUnread:
      break;
    case startup::StartupOutcome::Complete:
      DrawSettingsRows(shell.PageOps(Page::Settings), result.rows);
      break;
  }
  return result;
}

void SelectPage(MainWindowShell& shell, int index) {
  if (index == 0) {
    shell.ShowPage(Page::Status, true);
    shell.ShowPage(Page::Settings, false);
  } else if (index == 1) {
    shell.ShowPage(Page::Status, false);
    shell.ShowPage(Page::Settings, true);
  }
}

void SaveSettings(MainWindowShell& shell, printer_link::PortLibrary& port, printerdata::PrinterCache& cache,
                  std::span<const settings::BuiltRow> rows) {
  const std::vector<int> selections = RowSelections(shell.PageOps(Page::Settings), rows.size());
  if (settings::SaveSettings(port, cache, rows, selections) == settings::SaveOutcome::Sent) shell.CloseWithOk();
}

void RestoreDefaults(MainWindowShell& shell, printer_link::PortLibrary& port) {
  if (settings::RestoreDefaults(port) == settings::RestoreOutcome::Sent) shell.CloseWithOk();
}

void OnDialogKey(MainWindowShell& shell, DialogKey key) {
  if (key == DialogKey::Escape) shell.CloseWithCancel();
}

void OnSystemCommand(MainWindowShell& shell, unsigned command, std::intptr_t parameter) {
  // The system keeps the low four bits of a menu command for itself.
  if ((command & 0xFFF0u) == ABOUT_COMMAND) {
    shell.RunAboutBox();
  } else {
    shell.DefaultSystemCommand(command, parameter);
  }
}

Point MinimisedIconPosition(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
  // Integer division rounds toward zero, also for a client area smaller than the icon.
  return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}

}  // namespace app
