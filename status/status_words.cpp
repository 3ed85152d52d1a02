#include "status/status_words.h"

#include <algorithm>

namespace printer_status {

void StoreStatusReply(printerdata::PrinterCache& cache, std::span<const std::uint8_t> reply) {
  const std::size_t length = std::min(reply.size(), STATUS_REPLY_CAPACITY);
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

std::array<std::u16string, 4> SensorTexts(std::int32_t word0) {
  const auto bit = [word0](int n) { return (static_cast<std::uint32_t>(word0) >> n & 1u) != 0; };
  const std::u16string paper = u"有纸";
  const std::u16string noPaper = u"无纸";
  return {
      bit(12) ? u"无硒鼓,有纸" : u"有硒鼓,无纸",
      bit(13) ? paper : noPaper,
      bit(14) ? paper : noPaper,
      bit(15) ? paper : noPaper,
  };
}

}  // namespace printer_status
