/*
 * Decodes status word 2 into fault messages and formats the two texts of the status report: the
 * firmware caption, and the status text with the faults, the identification words and the page
 * totals. Each fault entry pairs a bit mask with a message format and the status word indices that
 * fill its fields. The same table drives both the view's fault list and the status text. Only the
 * faults and the firmware build are checked against the reply's word count.
 */
#include "status/status_report.h"

#include <algorithm>
#include <array>

#include "printerdata/text_queries.h"
#include "status/status_words.h"
#include "base/text_format.h"

namespace printer_status {
namespace {

using base::Format;

// Index lists for the messages' fields: the jam messages take words 10 to 13 in order, the others
// one word each.
constexpr std::array<std::size_t, 4> JAM_WORDS{WORD_JAM_FIRST, WORD_JAM_FIRST + 1, WORD_JAM_FIRST + 2,
                                               WORD_JAM_FIRST + 3};
constexpr std::array<std::size_t, 1> TRANSFER_WORD{WORD_TRANSFER};
constexpr std::array<std::size_t, 1> LASER_WORD{WORD_LASER};
constexpr std::array<std::size_t, 1> HEATER_WORD{WORD_HEATER};

// Bit 15 names the same two causes as bit 1 the other way round, so it is listed next to it.
constexpr std::array<FaultEntry, 16> FAULTS{{
    {0x1, u"GENERAL_ERROR\r\n", {}},
    {0x2, u"打印机内部卡纸，或者纸张大小与打印机驱动设置不一致.\r\n%d,%d,%d,%d\r\n", JAM_WORDS},
    {0x8000, u"纸张大小与打印机驱动设置不一致，或者打印机内部卡纸.\r\n%d,%d,%d,%d\r\n", JAM_WORDS},
    {0x4, u"转印鼓电压低! %d\r\n", TRANSFER_WORD},
    {0x8, u"装纸器缺纸\r\n", {}},
    {0x10, u"激光机上盖开启，请关闭！%d\r\n", LASER_WORD},
    {0x20, u"激光机电压高！%d\r\n", LASER_WORD},
    {0x40, u"检测不到打印机适配的原厂硒鼓!\r\n", {}},
    {0x80, u"缺少硒鼓！\r\n", {}},
    {0x100, u"HE温度低! %d\r\n", HEATER_WORD},
    {0x200, u"HE温度高! %d\r\n", HEATER_WORD},
    {0x400, u"激光打印机，针式打印机离合杆切换不到位。\r\n", {}},
    {0x800, u"激光器BLDC NG！\r\n", {}},
    {0x1000, u"MCRO_ERROR_OUT_OF_MEMORY内存错误！\r\n", {}},
    {0x2000, u"激光器HSYNC NG！\r\n", {}},
    {0x10000, u"打印机前盖开启！请关闭.\r\n", {}},
}};

}  // namespace

std::span<const FaultEntry> FaultTable() { return FAULTS; }

std::u16string FaultMessage(const FaultEntry& fault, const printerdata::StatusWordStore& words) {
  // Every message has at most four fields, all of them "%d".
  std::array<std::int32_t, 4> values{};
  // Fields past the entry's word list stay 0, so an entry with no words passes four zeros.
  for (std::size_t i = 0; i < fault.words.size() && i < values.size(); ++i) values[i] = words[fault.words[i]];
  return Format(fault.message, {values[0], values[1], values[2], values[3]});
}

std::uint32_t ReportedFaultBits(const printerdata::StatusWordStore& words, std::int32_t statusWordCount) {
  // The reply must deliver at least three words. A 10-byte reply gives a count of 2 and so no
  // faults, even when an earlier reply left bits in word 2.
  return statusWordCount > static_cast<std::int32_t>(WORD_FAULTS) ? static_cast<std::uint32_t>(words[WORD_FAULTS]) : 0;
}

std::u16string FirmwareVersionText(std::span<const std::uint8_t> reply) {
  // The last byte of the reply buffer is kept for the terminator.
  constexpr std::size_t MAX_TEXT_BYTES = printer_link::QUERY_FIRMWARE_VERSION.capacity - 1;
  // A longer reply is cut to that many bytes before decoding. A failed conversion gives an empty
  // version, and the caption then shows only the build.
  return printerdata::DecodePrinterText(reply.first(std::min(reply.size(), MAX_TEXT_BYTES))).value_or(u"");
}

std::u16string BuildFirmwareCaption(std::u16string_view version, const printerdata::StatusWordStore& words,
                                    std::int32_t statusWordCount) {
  // The build needs 15 words, 60 bytes of reply; a shorter reply shows b0.
  const std::int32_t build = statusWordCount > static_cast<std::int32_t>(WORD_FIRMWARE_BUILD) ? words[WORD_FIRMWARE_BUILD] : 0;
  return Format(u"打印机固件版本:%s b%d", {version, build});
}

std::u16string BuildStatusText(const printerdata::StatusWordStore& words, std::int32_t statusWordCount,
                               const printerdata::PrinterId& id) {
  std::u16string text;
  const std::uint32_t faultBits = ReportedFaultBits(words, statusWordCount);
  // The status line and the fault messages appear only when some bit is set; the identification
  // and the totals always follow.
  if (faultBits != 0) {
    text += Format(u"status:0x%x\r\n", {faultBits});
    for (const FaultEntry& fault : FAULTS) {
      if ((faultBits & fault.mask) != 0) text += FaultMessage(fault, words);
    }
  }
  text += Format(u"ID:0x%08lx, 0x%08lx, 0x%08lx,0x%08lx\r\n", {id[0], id[1], id[2], id[3]});
  // The totals are read from the store whatever the word count, so they show what an earlier reply
  // or the zero-filled store left there.
  text += Format(u"\r\n总打印页数: %d\r\n", {words[WORD_TOTAL_PAGES]});
  text += Format(u"原厂硒鼓总打印页数: %d\r\n", {words[WORD_GENUINE_PAGES]});
  return text;
}

}  // namespace printer_status
