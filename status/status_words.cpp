#include "status/status_words.h"

#include <algorithm>

namespace printer_status {

void StoreStatusReply(printerdata::PrinterCache& cache, std::span<const std::uint8_t> reply) {
  const std::size_t length = std::min(reply.size(), sizeof(printerdata::StatusWordStore));
  // An empty reply says nothing about how many words the printer has.
  if (length != 0) cache.statusWordCount = static_cast<std::int32_t>(length / 4);
  if (!cache.statusWords) cache.statusWords.emplace();  // value-initialised: all zero

  // The reply overwrites the store byte by byte: a partial last word keeps the old bytes
  // above the ones delivered.
  printerdata::StatusWordStore& words = *cache.statusWords;
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t shift = 8 * (i % 4);
    auto bits = static_cast<std::uint32_t>(words[i / 4]);
    bits = (bits & ~(0xFFu << shift)) | (std::uint32_t{reply[i]} << shift);
    words[i / 4] = static_cast<std::int32_t>(bits);
  }

  cache.chipNameBase = length > 4 * WORD_CHIP_NAME_BASE ? words[WORD_CHIP_NAME_BASE] : 0;
}

SensorPanelView SensorPanel(std::int32_t word0) {
  // The cartridge sensor words its two states its own way; the paper sensors share theirs.
  constexpr std::array<std::u16string_view, 2> CARTRIDGE{u"有硒鼓,无纸", u"无硒鼓,有纸"};
  constexpr std::array<std::u16string_view, 2> PAPER{u"无纸", u"有纸"};
  SensorPanelView panel;
  for (std::size_t i = 0; i < panel.size(); ++i) {
    SensorView& sensor = panel[i];
    sensor.label = SENSOR_LABELS[i];
    sensor.bit = FIRST_SENSOR_BIT + static_cast<int>(i);
    sensor.set = (static_cast<std::uint32_t>(word0) >> sensor.bit & 1u) != 0;
    sensor.text = (i == 0 ? CARTRIDGE : PAPER)[sensor.set ? 1 : 0];
  }
  return panel;
}

}  // namespace printer_status
