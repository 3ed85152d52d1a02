#include "app/startup_progress.h"

#include "base/text_format.h"
#include "ui/dpi.h"

namespace app {
namespace {

using prompts::StartupStep;

constexpr int kSingleReadsEnd = PROGRESS_RANGE / 10;
constexpr int kItemNamesEnd = PROGRESS_RANGE / 5;

int Between(int from, int to, int done, int total) {
  if (total <= 0) return from;
  if (done < 0) done = 0;
  if (done > total) done = total;
  return from + static_cast<int>(static_cast<long long>(to - from) * done / total);
}

std::u16string RowText(std::u16string_view what, int done, int total) {
  // The row about to be read, counted from 1, never before the first nor past the last.
  const int row = done < 0 ? (total > 0 ? 1 : 0) : done < total ? done + 1 : total;
  return base::Format(u"%s %d/%d…", {what, row, total});
}

}  // namespace

StartupProgressView StartupProgressFor(const prompts::StartupProgress& p) {
  switch (p.step) {
    case StartupStep::Probe:
      return {u"正在连接打印机…", 0};
    case StartupStep::Description:
      return {u"正在读取打印机描述…", kSingleReadsEnd * 1 / 5};
    case StartupStep::ParameterTable:
      return {u"正在读取参数表…", kSingleReadsEnd * 2 / 5};
    case StartupStep::ParameterValues:
      return {u"正在读取参数…", kSingleReadsEnd * 3 / 5};
    case StartupStep::Status:
      return {u"正在读取打印机状态…", kSingleReadsEnd * 4 / 5};
    case StartupStep::RowLists:
      return {u"正在读取设置项列表…", kSingleReadsEnd};
    case StartupStep::ItemNames:
      return {RowText(u"正在读取设置项名称", p.done, p.total), Between(kSingleReadsEnd, kItemNamesEnd, p.done, p.total)};
    case StartupStep::OptionTexts:
      return {RowText(u"正在读取设置项", p.done, p.total), Between(kItemNamesEnd, PROGRESS_RANGE, p.done, p.total)};
  }
  return {};
}

ProgressLayout StartupProgressLayout(int dpi) {
  const auto rect = [dpi](int left, int top, int width, int height) {
    return ui::Rect{ui::ScaleForDpi(left, dpi), ui::ScaleForDpi(top, dpi), ui::ScaleForDpi(left + width, dpi),
                    ui::ScaleForDpi(top + height, dpi)};
  };
  // At 96 DPI: a 400 x 112 client area (room for the title), 16-pixel margins, the button at
  // the bottom right.
  return {rect(0, 0, 400, 112), rect(16, 14, 368, 20), rect(16, 40, 368, 18), rect(304, 72, 80, 26)};
}

bool ShowsStartupProgress(prompts::StartupStep step) { return step != StartupStep::Probe; }

ForwardWindow WindowToBringForward(bool mainVisible, bool boxOpen, bool progressVisible) {
  // A box is what the program waits on, and comes before its window; the main window, hidden
  // through start-up, is never brought forward unseen.
  if (boxOpen) return ForwardWindow::Box;
  if (mainVisible) return ForwardWindow::Main;
  if (progressVisible) return ForwardWindow::Progress;
  return ForwardWindow::None;
}

}  // namespace app
