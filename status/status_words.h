// The status words as the printer reports them, and the sensor panel drawn from word 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "printerdata/printer_cache.h"

namespace printer_status {

// Where each report finds its figures among the status words.
inline constexpr std::size_t WORD_SENSORS = 0;
inline constexpr std::size_t WORD_FAULTS = 2;
inline constexpr std::size_t WORD_HEATER = 6;
inline constexpr std::size_t WORD_LASER = 8;
inline constexpr std::size_t WORD_TRANSFER = 9;
inline constexpr std::size_t WORD_JAM_FIRST = 10;  // to 13
inline constexpr std::size_t WORD_FIRMWARE_BUILD = 14;
inline constexpr std::size_t WORD_TONER_STATE = 15;
inline constexpr std::size_t WORD_TONER_PRINTED = 16;
inline constexpr std::size_t WORD_TOTAL_PAGES = 17;
inline constexpr std::size_t WORD_GENUINE_PAGES = 18;
inline constexpr std::size_t WORD_CHIP_NAME_BASE = 19;


// Applies one answered status query. The store is created zero-filled by the first one, so
// words that no reply has delivered yet read as 0. Bytes past the store's 80 are never taken,
// whatever the library reported; the word count follows the bytes taken, so it stays <= 20.
void StoreStatusReply(printerdata::PrinterCache& cache, std::span<const std::uint8_t> reply);

// The four sensors of the panel: word 0's bits 12 to 15, labelled as on the page.
inline constexpr int FIRST_SENSOR_BIT = 12;
inline constexpr std::array<std::u16string_view, 4> SENSOR_LABELS{u"硒鼓", u"进纸", u"出纸1", u"出纸2"};

struct SensorView {
  std::u16string_view label;
  int bit = 0;  // of word 0
  bool set = false;
  std::u16string text;
  friend bool operator==(const SensorView&, const SensorView&) = default;
};
using SensorPanelView = std::array<SensorView, SENSOR_LABELS.size()>;

// The four sensors in the panel's order: cartridge, feed, exit 1, exit 2.
SensorPanelView SensorPanel(std::int32_t word0);

}  // namespace printer_status
