// The main window: two tabs of pages and the Save and Restore buttons. What it does at
// start-up and on its commands is decided in main_window_logic; this class only carries it
// out on the window.
#pragma once

#include <windows.h>

#include <optional>

#include "app/main_window_logic.h"
#include "app/pages.h"
#include "app/window_prompts.h"
#include "link/port_library.h"
#include "platform/library_loader.h"
#include "printerdata/printer_cache.h"
#include "ui/win32/dialog.h"
#include "ui/win32/progress_window.h"
#include "ui/win32/tab_control.h"
#include "ui/win32/win32_window_ops.h"

// Hands the start-up progress window the messages waiting for it before each port operation,
// so it paints and answers while start-up reads.
class ProgressPumpingLoader final : public platform::LibraryLoader {
 public:
  ProgressPumpingLoader(platform::LibraryLoader& loader, ui::win32::ProgressWindow& progress)
      : loader_(loader), progress_(progress) {}
  std::unique_ptr<platform::LoadedLibrary> Load(std::string_view baseName) override {
    progress_.HandleWaitingMessages();
    return loader_.Load(baseName);
  }

 private:
  platform::LibraryLoader& loader_;
  ui::win32::ProgressWindow& progress_;
};

class CVarneskLaserPrinterStatusMonitorDlg final : public ui::win32::ModalDialog, private app::MainWindowShell {
 public:
  CVarneskLaserPrinterStatusMonitorDlg(platform::LibraryLoader& loader, printerdata::PrinterCache& cache);
  ~CVarneskLaserPrinterStatusMonitorDlg() override;

 private:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnNotify(int id, const NMHDR& header, LRESULT& result) override;
  bool OnSysCommand(WPARAM command, LPARAM parameter) override;
  bool OnPaint() override;
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  HICON OnQueryDragIcon() override { return windowIcon; }
  void OnOK() override { app::OnDialogKey(*this, app::DialogKey::Enter); }
  void OnCancel() override { app::OnDialogKey(*this, app::DialogKey::Escape); }

  bool HasSystemMenu() override;
  std::u16string LoadResourceText(int id) override;
  void AppendSystemMenuSeparator() override;
  void AppendSystemMenuItem(unsigned command, std::u16string_view text) override;
  void SetIcons() override;
  void SetTitle(std::u16string_view title) override;
  ui::Rect TabClientRect() override;
  int Dpi() override { return windowOps_->Dpi(); }
  void InsertTab(int index, std::u16string_view text) override;
  void CreatePage(app::Page page) override;
  ui::WindowOps& Ops() override { return *windowOps_; }
  ui::WindowOps& PageOps(app::Page page) override;
  int PageContentWidth(app::Page page) override;
  void WidenWindow(int pixels) override;
  void MovePage(app::Page page, ui::Rect rect) override;
  void ShowPage(app::Page page, bool visible) override;
  void SelectTab(int index) override;
  void CloseWithOk() override;
  void CloseWithCancel() override;
  void RunAboutBox() override;
  void DefaultSystemCommand(unsigned command, std::intptr_t parameter) override;
  void ShowStartupProgress(const app::StartupProgressView& view) override;
  bool StartupCancelRequested() override { return startupProgress_.CancelRequested(); }
  void EnableStartupProgress(bool enabled) override { startupProgress_.EnableInput(enabled); }
  void EndStartupProgress() override;
  void BusyCursor(bool busy) override;

  ui::win32::Page& PageWindow(app::Page page);

  printerdata::PrinterCache& cache_;
  // The prompts reach the windows only when they are told something, after OnInit.
  app::WindowPrompts prompts_{*this};
  ui::win32::ProgressWindow startupProgress_;
  ProgressPumpingLoader pumpingLoader_;
  printer_link::PortLibrary port_;
  HCURSOR cursorBeforeBusy_ = nullptr;

  HICON windowIcon;
  ui::win32::TabControl tabControl;
  VarneskeLaserPrinterSet settingsPage;
  VarneskeLaserPrinterStatus statusPage;
  VarneskePrinterSimultion simulationPage;
  VarneskePrinterColAdj colourAdjustPage;
  VarneskePrinterSystem systemPage;

  // Needs the window handle, so it is made when the window is.
  std::optional<ui::win32::Win32WindowOps> windowOps_;
};
