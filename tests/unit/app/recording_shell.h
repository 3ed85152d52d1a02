// A main-window shell for native tests: records the shell calls into a log and hands out
// recording window operations for the main window and its pages.
#pragma once

#include <string>
#include <vector>

#include "app/main_window_logic.h"
#include "tests/support/recording_window_ops.h"
#include "tests/support/text.h"

namespace testing_support {

inline const char* PageName(app::Page page) { return page == app::Page::Status ? "status" : "settings"; }

inline std::string RectText(ui::Rect r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class RecordingShell final : public app::MainWindowShell {
 public:
  explicit RecordingShell(std::vector<std::string>& log) : log_(log) {}

  bool hasSystemMenu = true;
  std::u16string aboutString = u"关于 VarneskLaserPrinterStatusMonitor(&A)...";
  ui::Rect tabClient{0, 0, 600, 500};
  int pageContentWidth = 580;  // fits the page rectangle unless a test says otherwise
  int dpi = 96;
  bool visible[2] = {false, false};

  RecordingWindowOps mainWindow;
  RecordingWindowOps statusPage;
  RecordingWindowOps settingsPage;
  // Where Ops() and PageOps() lead; a test may point several at one recording.
  RecordingWindowOps* mainOps = &mainWindow;
  RecordingWindowOps* statusOps = &statusPage;
  RecordingWindowOps* settingsOps = &settingsPage;

  bool HasSystemMenu() override {
    log_.push_back("HasSystemMenu");
    return hasSystemMenu;
  }
  std::u16string LoadResourceText(int id) override {
    log_.push_back("LoadResourceText " + std::to_string(id));
    return aboutString;
  }
  void AppendSystemMenuSeparator() override { log_.push_back("AppendSystemMenuSeparator"); }
  void AppendSystemMenuItem(unsigned command, std::u16string_view text) override {
    log_.push_back("AppendSystemMenuItem " + std::to_string(command) + " " + Utf8(text));
  }
  void SetIcons() override { log_.push_back("SetIcons"); }
  void SetTitle(std::u16string_view title) override { log_.push_back("SetTitle " + Utf8(title)); }
  ui::Rect TabClientRect() override {
    log_.push_back("TabClientRect");
    return tabClient;
  }
  int Dpi() override { return dpi; }
  void InsertTab(int index, std::u16string_view text) override {
    log_.push_back("InsertTab " + std::to_string(index) + " " + Utf8(text));
  }
  void CreatePage(app::Page page) override { log_.push_back(std::string("CreatePage ") + PageName(page)); }
  ui::WindowOps& Ops() override { return *mainOps; }
  ui::WindowOps& PageOps(app::Page page) override {
    return page == app::Page::Status ? *statusOps : *settingsOps;
  }
  int PageContentWidth(app::Page page) override {
    log_.push_back(std::string("PageContentWidth ") + PageName(page));
    return pageContentWidth;
  }
  void WidenWindow(int pixels) override {
    log_.push_back("WidenWindow " + std::to_string(pixels));
    tabClient.right += pixels;
  }
  void MovePage(app::Page page, ui::Rect rect) override {
    log_.push_back(std::string("MovePage ") + PageName(page) + " " + RectText(rect));
  }
  void ShowPage(app::Page page, bool show) override {
    visible[page == app::Page::Status ? 0 : 1] = show;
    log_.push_back(std::string("ShowPage ") + PageName(page) + " " + (show ? "1" : "0"));
  }
  void SelectTab(int index) override { log_.push_back("SelectTab " + std::to_string(index)); }
  void CloseWithOk() override { log_.push_back("CloseWithOk"); }
  void CloseWithCancel() override { log_.push_back("CloseWithCancel"); }
  void RunAboutBox() override { log_.push_back("RunAboutBox"); }
  void DefaultSystemCommand(unsigned command, std::intptr_t parameter) override {
    log_.push_back("DefaultSystemCommand " + std::to_string(command) + " " + std::to_string(parameter));
  }
  // The start-up progress and the busy cursor are logged apart, into `progress`, unless a test
  // points it at the shell's own log to see their order among the other calls.
  std::vector<std::string> progressEntries;
  std::vector<std::string>* progress = &progressEntries;
  // The progress window's cancel reads as pressed from this many ShowStartupProgress calls on;
  // never when negative.
  int cancelAfterShows = -1;
  int progressShows = 0;
  void ShowStartupProgress(const app::StartupProgressView& view) override {
    ++progressShows;
    progress->push_back("ShowStartupProgress " + Utf8(view.text) + " " + std::to_string(view.position));
  }
  bool StartupCancelRequested() override { return cancelAfterShows >= 0 && progressShows >= cancelAfterShows; }
  void EnableStartupProgress(bool enabled) override {
    progress->push_back(std::string("EnableStartupProgress ") + (enabled ? "1" : "0"));
  }
  void EndStartupProgress() override { progress->push_back("EndStartupProgress"); }
  void BusyCursor(bool busy) override { progress->push_back(std::string("BusyCursor ") + (busy ? "1" : "0")); }

 private:
  std::vector<std::string>& log_;
};

}  // namespace testing_support
