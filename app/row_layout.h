// Every pixel figure of the settings rows, in one place, so the rows can be scaled as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/dpi.h"
#include "ui/window_ops.h"

namespace app {

struct RowLayout {
  int firstRowBottom = 100;  // a row's rectangles end here; they start a label height above
  int rowSpacing = 25;
  // The label reaches over the next rows; its text stands on its first line.
  int rowHeight = 90;
  int labelLeft = 0;
  int labelRight = 150;
  int dropDownLeft = 160;
  int dropDownRight = 260;
  int droppedHeight = 50;  // a drop-down list's window height is its height when dropped
  int itemHeight = 20;
  int labelFontHeight = 14;

  friend bool operator==(const RowLayout&, const RowLayout&) = default;
};

// The figures as they stand hold for a 96-DPI screen.
inline constexpr RowLayout ROW_LAYOUT{};

// The layout for a screen of `dpi`. Each figure is scaled on its own, the spacing included, so
// the rows stay evenly spaced and every label and drop-down keeps one height.
constexpr RowLayout ScaledRowLayout(int dpi) {
  const auto scaled = [dpi](int figure) { return ui::ScaleForDpi(figure, dpi); };
  const RowLayout& base = ROW_LAYOUT;
  return {scaled(base.firstRowBottom), scaled(base.rowSpacing),    scaled(base.rowHeight),
          scaled(base.labelLeft),      scaled(base.labelRight),    scaled(base.dropDownLeft),
          scaled(base.dropDownRight),  scaled(base.droppedHeight), scaled(base.itemHeight),
          scaled(base.labelFontHeight)};
}

struct RowRects {
  ui::Rect label;
  ui::Rect dropDown;
};

constexpr RowRects RowRectsAt(const RowLayout& layout, std::size_t row) {
  const int bottom = layout.firstRowBottom + layout.rowSpacing * static_cast<int>(row);
  const int top = bottom - layout.rowHeight;
  return {{layout.labelLeft, top, layout.labelRight, bottom}, {layout.dropDownLeft, top, layout.dropDownRight, bottom}};
}

// Child, visible, right-aligned text.
inline constexpr std::uint32_t ROW_LABEL_STYLE = 0x50000002;
// Child, visible, vertical scroll bar, drop-down list holding its own strings, not sorted.
inline constexpr std::uint32_t ROW_DROPDOWN_STYLE = 0x50200203;

// Bold 宋体, 14 pixels at 96 DPI, Swiss family, ANSI character set.
inline ui::FontDesc RowLabelFont(const RowLayout& layout) {
  return ui::FontDesc{layout.labelFontHeight, 700, 0, 0x20, u"宋体"};
}

}  // namespace app
