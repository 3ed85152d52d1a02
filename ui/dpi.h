// Pixel figures of the layout are written for a 96-DPI screen; the window's DPI scales them.
#pragma once

#include <cstdint>
#include <limits>

namespace ui {

inline constexpr int STANDARD_DPI = 96;

// value × dpi ÷ 96, rounded to the nearest integer with halves away from zero, as the
// system's MulDiv rounds, so figures we scale agree with those the system scales itself.
// A DPI that is not positive (a device that reported none) leaves the value unchanged.
constexpr int ScaleForDpi(int value, int dpi) {
  if (dpi <= 0) return value;
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = STANDARD_DPI / 2;
  const std::int64_t scaled = product >= 0 ? (product + half) / STANDARD_DPI : (product - half) / STANDARD_DPI;
  if (scaled > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (scaled < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(scaled);
}

}  // namespace ui
