// What the main window decides: its layout and start-up, which page a tab shows, where the
// About command goes and where the minimised icon sits. Written against a small shell seam so
// it runs natively under test; the Win32 main window implements the seam.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/startup_progress.h"
#include "link/port_library.h"
#include "printerdata/description_blob.h"
#include "printerdata/printer_cache.h"
#include "settings/settings_page.h"
#include "startup/startup_sequence.h"
#include "ui/window_ops.h"

namespace app {

inline constexpr char16_t COMPANY_NAME[] = u"澄岳科技股份有限公司";
inline constexpr char16_t PRODUCT_TITLE[] = u"激光打印机状态监视器V1.0.8";
inline constexpr char16_t STATUS_TAB_TEXT[] = u"激光打印机状态";
inline constexpr char16_t SETTINGS_TAB_TEXT[] = u"激光打印机参数";

enum class Page { Status, Settings };

class MainWindowShell {
 public:
  virtual ~MainWindowShell() = default;

  virtual bool HasSystemMenu() = 0;
  virtual std::u16string LoadResourceText(int id) = 0;
  virtual void AppendSystemMenuSeparator() = 0;
  virtual void AppendSystemMenuItem(unsigned command, std::u16string_view text) = 0;
  // The window icon as both the large and the small icon.
  virtual void SetIcons() = 0;
  virtual void SetTitle(std::u16string_view title) = 0;
  // Client rectangle of the tab control, in pixels.
  virtual ui::Rect TabClientRect() = 0;
  // Pixels per logical inch of the window's screen; 96 is the unscaled layout.
  virtual int Dpi() = 0;
  virtual void InsertTab(int index, std::u16string_view text) = 0;
  // Creates the page's window as a child of the tab control, not yet visible.
  virtual void CreatePage(Page page) = 0;
  // The window operations of the main window and of a page made by CreatePage.
  virtual ui::WindowOps& Ops() = 0;
  virtual ui::WindowOps& PageOps(Page page) = 0;
  // Width in pixels that the page's controls take, with the margin the template keeps on their
  // left repeated on their right.
  virtual int PageContentWidth(Page page) = 0;
  // Makes the window and its tab control wider by `pixels`, keeping the window centred.
  virtual void WidenWindow(int pixels) = 0;
  virtual void MovePage(Page page, ui::Rect rect) = 0;
  virtual void ShowPage(Page page, bool visible) = 0;
  virtual void SelectTab(int index) = 0;
  // Ends the modal run with the OK result.
  virtual void CloseWithOk() = 0;
  // Ends the modal run with the Cancel result.
  virtual void CloseWithCancel() = 0;
  virtual void RunAboutBox() = 0;
  virtual void DefaultSystemCommand(unsigned command, std::intptr_t parameter) = 0;

  // The start-up progress window, a top-level window of its own made at the first call; each
  // call draws the view and handles the messages waiting for that window.
  virtual void ShowStartupProgress(const StartupProgressView& view) = 0;
  // Whether the progress window's cancel was pressed (or the window closed) so far.
  virtual bool StartupCancelRequested() = 0;
  // The progress window takes no input while a message box is up, so the box stays in front.
  virtual void EnableStartupProgress(bool enabled) = 0;
  // Hides the progress window, leaving the activation where it is so the main window, shown
  // next, takes it.
  virtual void EndStartupProgress() = 0;
  // The wait cursor while a command blocks the window.
  virtual void BusyCursor(bool busy) = 0;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

std::u16string MainWindowTitle();

// The tab control's client rectangle less the tab strip and a small margin, scaled for the
// window's DPI.
ui::Rect PageRect(ui::Rect tabClient, int dpi);

// Lays out the window and its pages, runs start-up with the first refresh drawn on the status
// page, and builds the settings rows. Without a printer, or when start-up was cancelled, the
// window closes before it is shown. The start-up progress ends either way.
startup::StartupResult InitMainWindow(MainWindowShell& shell, printer_link::PortLibrary& port,
                                      printerdata::PrinterCache& cache, const printerdata::BlobFileWriter& writeFile);

void SelectPage(MainWindowShell& shell, int index);

// Save with the settings page's choices, and Restore defaults: the window closes after a
// command that reached the printer, and stays open, the choices on screen, after one that did not.
void SaveSettings(MainWindowShell& shell, printer_link::PortLibrary& port, printerdata::PrinterCache& cache,
                  std::span<const settings::BuiltRow> rows);
void RestoreDefaults(MainWindowShell& shell, printer_link::PortLibrary& port);

// The keys the dialog manager turns into commands of the whole window: Enter wherever the
// focus is (a drop-down, the status text, the tab strip), and Escape or the close box.
enum class DialogKey { Enter, Escape };
// The window has no OK button, so Enter ends nothing: it would otherwise close the program and
// lose what was changed on it. Escape and the close box close the window as ever.
void OnDialogKey(MainWindowShell& shell, DialogKey key);

void OnSystemCommand(MainWindowShell& shell, unsigned command, std::intptr_t parameter);

// Top-left corner of the icon drawn centred in a minimised window's client area.
Point MinimisedIconPosition(int clientWidth, int clientHeight, int iconWidth, int iconHeight);

}  // namespace app
