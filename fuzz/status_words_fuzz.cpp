// The status words and everything drawn from them alone: a run of status replies of any length
// overwrites the store byte by byte from its start and never past its end; the word
// count and the chip-name base follow the latest reply; the firmware caption, the status text
// and the sensor texts are composed exactly from the stored words.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/reference_checks.h"
#include "status/status_report.h"
#include "status/status_words.h"

namespace {

using printerdata::StatusWordStore;

// The store's bytes as the replies left them.
using StoreBytes = std::array<std::uint8_t, sizeof(StatusWordStore)>;

std::int32_t WordAt(const StoreBytes& bytes, std::size_t index) {
  return static_cast<std::int32_t>(bytes[4 * index] | bytes[4 * index + 1] << 8 | bytes[4 * index + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[4 * index + 3]) << 24);
}

void ExpectSensorTexts(std::int32_t word0) {
  const auto panel = printer_status::SensorPanel(word0);
  const auto bit = [word0](int n) { return (static_cast<std::uint32_t>(word0) >> n & 1u) != 0; };
  FUZZ_CHECK(panel[0].text == (bit(12) ? u"无硒鼓,有纸" : u"有硒鼓,无纸"));
  for (int i = 1; i < 4; ++i) FUZZ_CHECK(panel[static_cast<std::size_t>(i)].text == (bit(12 + i) ? u"有纸" : u"无纸"));
}

void ExpectStatusText(const StatusWordStore& words, std::int32_t count, const printerdata::PrinterId& id) {
  const std::u16string text = printer_status::BuildStatusText(words, count, id);
  const std::u16string tail = fuzz::Ascii("ID:0x%08lx, 0x%08lx, 0x%08lx,0x%08lx\r\n", static_cast<unsigned long>(id[0]),
                                          static_cast<unsigned long>(id[1]), static_cast<unsigned long>(id[2]),
                                          static_cast<unsigned long>(id[3])) +
                              u"\r\n总打印页数: " + fuzz::Decimal(words[17]) + u"\r\n原厂硒鼓总打印页数: " +
                              fuzz::Decimal(words[18]) + u"\r\n";
  FUZZ_CHECK(text.ends_with(tail));
  const std::u16string faults = text.substr(0, text.size() - std::min(text.size(), tail.size()));

  const auto faultBits = static_cast<std::uint32_t>(words[2]);
  if (count < 3 || faultBits == 0) {
    FUZZ_CHECK(faults.empty());
    return;
  }
  const std::u16string header = u"status:0x" + fuzz::Hex(faultBits) + u"\r\n";
  FUZZ_CHECK(faults.starts_with(header));
  // Each decoded bit adds its message once, in table order, with its words in place of its
  // fields; bits 14 and 17 to 31 add nothing.
  std::u16string expected = header;
  std::uint32_t decoded = 0;
  for (const printer_status::FaultEntry& fault : printer_status::FaultTable()) {
    FUZZ_CHECK((decoded & fault.mask) == 0);
    decoded |= fault.mask;
    if ((faultBits & fault.mask) == 0) continue;
    std::u16string message(fault.message);
    for (const std::size_t word : fault.words) {
      const std::size_t field = message.find(u"%d");
      FUZZ_CHECK(field != std::u16string::npos);
      if (field == std::u16string::npos) break;
      message.replace(field, 2, fuzz::Decimal(words[word]));
    }
    expected += message;
  }
  FUZZ_CHECK(decoded == 0x1BFFFu);
  FUZZ_CHECK(faults == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  printerdata::PrinterCache cache;
  StoreBytes model{};
  std::int32_t count = 0;
  bool stored = false;

  for (int replies = input.U8() % 8; replies > 0; --replies) {
    const std::vector<std::uint8_t> reply = input.Chunk();
    printer_status::StoreStatusReply(cache, reply);
    const std::size_t taken = std::min(reply.size(), model.size());
    std::copy_n(reply.begin(), taken, model.begin());
    if (taken != 0) count = static_cast<std::int32_t>(taken / 4);
    stored = true;

    FUZZ_CHECK(cache.statusWords.has_value());
    if (!cache.statusWords) return 0;
    for (std::size_t i = 0; i < cache.statusWords->size(); ++i) FUZZ_CHECK((*cache.statusWords)[i] == WordAt(model, i));
    FUZZ_CHECK(cache.statusWordCount == count);
    const std::size_t base = printer_status::WORD_CHIP_NAME_BASE;
    FUZZ_CHECK(cache.chipNameBase == (taken > 4 * base ? WordAt(model, base) : 0));
  }
  FUZZ_CHECK(cache.statusWords.has_value() == stored);

  const StatusWordStore words = cache.statusWords.value_or(StatusWordStore{});
  ExpectSensorTexts(words[0]);

  printerdata::PrinterId id{};
  for (std::uint32_t& word : id) word = input.U32();
  // Counts outside 0 to the store's size cannot come from a reply, but the report must not care.
  const std::int32_t anyCount = input.I32();
  ExpectStatusText(words, cache.statusWordCount, id);
  ExpectStatusText(words, anyCount, id);

  const std::vector<std::uint8_t> firmware = input.Rest();
  const std::u16string version = printer_status::FirmwareVersionText(firmware);
  const auto end = std::find(firmware.begin(), firmware.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(firmware.size(), 511)),
                             std::uint8_t{0});
  FUZZ_CHECK(version.find(u'\0') == std::u16string::npos);
  FUZZ_CHECK(version.size() <= static_cast<std::size_t>(end - firmware.begin()));
  for (const std::int32_t c : {cache.statusWordCount, anyCount}) {
    const std::int32_t build = c >= 15 ? words[14] : 0;
    FUZZ_CHECK(printer_status::BuildFirmwareCaption(version, words, c) ==
               u"打印机固件版本:" + version + u" b" + fuzz::Decimal(build));
  }
  return 0;
}
