// What the start-up progress window shows for each read of start-up, and which of the running
// program's windows a second start brings forward.
#pragma once

#include <string>

#include "prompts/prompts.h"
#include "ui/window_ops.h"

namespace app {

inline constexpr char16_t PROGRESS_CANCEL_TEXT[] = u"取消";
// The bar runs from 0 to this.
inline constexpr int PROGRESS_RANGE = 1000;

struct StartupProgressView {
  std::u16string text;
  int position = 0;  // 0 .. PROGRESS_RANGE
  friend bool operator==(const StartupProgressView&, const StartupProgressView&) = default;
};

// The step about to be read, in words, and how far start-up has come. The single reads share
// the first tenth of the bar; the rows, whose count is known only then, the rest, most of it
// for their option texts, which are most of the reads.
StartupProgressView StartupProgressFor(const prompts::StartupProgress& progress);

// Where the progress window's parts sit in its client area, scaled for the screen's DPI.
struct ProgressLayout {
  ui::Rect client;
  ui::Rect text;
  ui::Rect bar;
  ui::Rect button;
  friend bool operator==(const ProgressLayout&, const ProgressLayout&) = default;
};
ProgressLayout StartupProgressLayout(int dpi);

// Whether start-up shows its progress at this step: only once the probe has answered, so a
// program about to close silently never shows a window.
bool ShowsStartupProgress(prompts::StartupStep step);

enum class ForwardWindow { None, Main, Progress, Box };

// What a second start brings forward of the running program: the main window once it is shown,
// a message box it is waiting on (`boxOpen`, owned by the main window, shown or not), else the
// progress window of its start-up.
ForwardWindow WindowToBringForward(bool mainVisible, bool boxOpen, bool progressVisible);

}  // namespace app
