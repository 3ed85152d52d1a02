/*
 * Checks ui::ScaleForDpi, which scales a figure by dpi / 96 and rounds halves away from zero: 14
 * at 120 DPI is 17.5 and becomes 18, and -90 is -112.5 and becomes -113. A DPI of zero or below
 * leaves the figure as it is, and results beyond int's range stay at its limits.
 */
#include "ui/dpi.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ScaleForDpiTest, StandardDpiLeavesEveryFigureAlone) {
  for (int value = -2000; value <= 2000; ++value) {
    // ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(ui::ScaleForDpi(value, 96), value);
  }
}

TEST(ScaleForDpiTest, ScalesAndRoundsHalvesAwayFromZero) {
  struct Case {
    int value, dpi, expected;
  };
  // Scaling down rounds as well: 3 at 72 DPI is 2.25 and gives 2, and 1 at 48 DPI is 0.5 and gives
  // 1.
  for (const Case& c : {
           Case{4, 120, 5},     Case{20, 120, 25},   Case{14, 120, 18},   // 17.5
           Case{25, 120, 31},   Case{50, 120, 63},   Case{-90, 120, -113},  // 31.25, 62.5, -112.5
           Case{4, 144, 6},     Case{25, 144, 38},   Case{1, 144, 2},     // 37.5, 1.5
           Case{-1, 144, -2},   Case{-3, 144, -5},   Case{3, 144, 5},     // -1.5, -4.5, 4.5
           Case{4, 192, 8},     Case{20, 192, 40},   Case{14, 192, 28},
           Case{735, 192, 1470}, Case{-7, 192, -14}, Case{0, 192, 0},
           Case{25, 168, 44},   Case{3, 72, 2},      Case{2, 72, 2},      // 43.75, 2.25, 1.5
           Case{1, 72, 1},      Case{-1, 72, -1},    Case{1, 48, 1},      // 0.75, -0.75, 0.5
       }) {
    EXPECT_EQ(ui::ScaleForDpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi << " DPI";
  }
}

TEST(ScaleForDpiTest, NoDpiOrOverflowStaysDefined) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Zero and negative DPI return the figure unchanged.
  EXPECT_EQ(ui::ScaleForDpi(20, 0), 20);
  EXPECT_EQ(ui::ScaleForDpi(20, -96), 20);
  // Doubling int's maximum or minimum gives back that limit rather than wrapping.
  EXPECT_EQ(ui::ScaleForDpi(kMax, 192), kMax);
  EXPECT_EQ(ui::ScaleForDpi(kMin, 192), kMin);
  EXPECT_EQ(ui::ScaleForDpi(kMax, 96), kMax);
  EXPECT_EQ(ui::ScaleForDpi(kMin, 96), kMin);
}

}  // namespace
