/*
 * Reads the toner chip records and the cartridge counters and turns them into the toner report.
 * The chip records are fixed-size records numbered from 1, and each is checked by a CRC over its
 * first 30 bytes against the value stored after them. The counters come from the halves of status
 * words 15 and 16. The life warning, the pages left and the bar follow from the counters alone,
 * while the records give the cartridge letter, chip number and label. BuildTonerReport gathers all
 * of this and picks one of two text layouts by the toner state.
 */
#include "status/toner_report.h"

#include "base/byte_reader.h"
#include "printerdata/text_queries.h"
#include "status/status_words.h"
#include "base/text_format.h"

namespace printer_status {
namespace {

using base::Format;

// Bytes covered by the CRC; the stored value is read from the bytes right after them.
constexpr std::size_t CHECKED_BYTES = 30;

std::span<const std::uint8_t> Record(const printerdata::TonerChipRecords& records, int z) {
  // Record z starts (z - 1) record sizes in. Callers keep z between 1 and the record count, as
  // CheckChipRecord tests first.
  return std::span<const std::uint8_t>(records).subspan(printerdata::TONER_RECORD_SIZE * static_cast<std::size_t>(z - 1),
                                                        printerdata::TONER_RECORD_SIZE);
}

}  // namespace

TonerCounters ReadTonerCounters(const printerdata::StatusWordStore& words) {
  const auto state = static_cast<std::uint32_t>(words[WORD_TONER_STATE]);
  const auto printed = static_cast<std::uint32_t>(words[WORD_TONER_PRINTED]);
  // Low halves hold the state and the A4 count, high halves the yield and the A5 count. For
  // example, word 15 = 0x0BB80000 gives state 0 and yield 3000.
  return {static_cast<std::uint16_t>(state), static_cast<std::int16_t>(state >> 16), static_cast<std::uint16_t>(printed),
          static_cast<std::int16_t>(printed >> 16)};
}

std::int32_t TonerCounters::PagesUsed() const {
  // Halving rounds down, also for an A5 count that reads as negative.
  return printedA4 + (printedA5 >> 1);
}

char16_t CartridgeLetter(const printerdata::TonerChipRecords& records) {
  // Byte 2 of record 2 selects the type; any value above 2 gives a blank.
  switch (Record(records, 2)[2]) {
    case 0:
      return u'A';
    case 1:
      return u'B';
    case 2:
      return u'C';
    default:
      return u' ';
  }
}

std::u16string ChipLabel(const printerdata::TonerChipRecords& records) {
  return printerdata::DecodePrinterText(Record(records, 3)).value_or(u"");
}

std::u16string TonerStateMessage(std::uint16_t state) {
  static constexpr std::u16string_view MESSAGES[] = {
      u"0x%x:检测硒鼓芯片中", u"0x%x:检测不到硒鼓芯片!", u"0x%x:硒鼓寿命将到!", u"0x%x:UNLOCK NG!",
      u"0x%x:DATA CHECK NG!", u"0x%x:硒鼓不匹配!",     u"0x%x:没有发现硒鼓芯片!",
  };
  // States 1 to 7 index the table from 0, so state 3 picks the third format. State 0 and anything
  // above 7 fall to the last format.
  const std::u16string_view format = state >= 1 && state <= 7 ? MESSAGES[state - 1] : u"0x%x:IC NG!";
  return Format(format, {std::uint32_t{state}});
}

std::uint16_t ChipCrc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      // Example: the single byte 0x01 feeds a 1 first into a clear register, giving 0x8005. Seven
      // zeros then meet a set top bit each time, ending at 0x8303.
      const bool in = (byte >> bit & 1) != 0;
      const bool top = (crc & 0x8000) != 0;
      crc = static_cast<std::uint16_t>(crc << 1);
      if (in != top) crc ^= 0x8005;
    }
  }
  return crc;
}

std::optional<ChipRecordCheck> CheckChipRecord(const printerdata::TonerChipRecords& records, int z) {
  // An out-of-range z returns none before Record is reached, so its subspan never leaves the
  // buffer.
  if (z < 1 || z > static_cast<int>(printerdata::TONER_RECORD_COUNT)) return std::nullopt;
  const std::span<const std::uint8_t> record = Record(records, z);
  base::ByteReader stored(record.subspan(CHECKED_BYTES));
  return ChipRecordCheck{ChipCrc16(record.first(CHECKED_BYTES)), stored.U16()};
}

std::u16string ChipCheckMessage(int z, const ChipRecordCheck& check) {
  // The computed value is shown split into its low and high byte, so 0x8303 prints crc0:0x3 and
  // crc1:0x83.
  return Format(u"@@@z:%d crc0:0x%x, crc1:0x%x tcrc:0x%x",
                {std::int32_t{z}, std::uint32_t{check.computed & 0xFFu}, static_cast<std::uint32_t>(check.computed >> 8),
                 std::uint32_t{check.stored}});
}

std::uint16_t ChipNumber(const printerdata::TonerChipRecords& records) {
  // The chip number sits at bytes 4 and 5 of record 2, taken by the reader's 16-bit read.
  base::ByteReader reader(Record(records, 2).subspan(4));
  return reader.U16();
}

std::int32_t ChipNameTextNumber(std::int32_t chipNameBase, const printerdata::TonerChipRecords& records) {
  // Added as unsigned so that a large base wraps instead of overflowing a signed int; the result
  // converts back modulo 2^32.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(chipNameBase) + ChipNumber(records));
}

bool TonerLifeWarning(const printerdata::StatusWordStore& words) {
  // Example: a yield of 3000 with 3000 pages used warns, and a yield of 0 warns at any count.
  const TonerCounters counters = ReadTonerCounters(words);
  // Compared as unsigned 32-bit numbers: a negative count or yield reads as a huge one.
  return static_cast<std::uint32_t>(counters.PagesUsed()) >=
         static_cast<std::uint32_t>(std::int32_t{counters.cartridgeYield});
}

TonerView BuildTonerReport(const printerdata::TonerChipRecords& records, const printerdata::StatusWordStore& words,
                           std::int32_t chipNameBase, const std::optional<std::u16string>& chipName) {
  const TonerCounters counters = ReadTonerCounters(words);
  const char16_t letter = CartridgeLetter(records);
  const std::int32_t chipNumber = ChipNumber(records);
  const std::u16string label = ChipLabel(records);
  const bool named = chipNameBase != 0;
  const std::u16string chip = named && chipName ? *chipName : Format(u"%d", {chipNumber});
  const std::int32_t yield = counters.cartridgeYield;
  const std::int32_t printedA4 = counters.printedA4;
  const std::int32_t printedA5 = counters.printedA5;

  TonerView view;
  view.lifeWarning = TonerLifeWarning(words);
  view.counters = counters;
  // Zero once the warning holds, else the rated pages remaining. A yield of 3000 with 1005 used
  // leaves 1995, which also becomes the bar's position in state 0.
  view.pagesLeft = view.lifeWarning ? 0 : yield - counters.PagesUsed();
  view.cartridgeLetter = letter;
  view.chipNumber = ChipNumber(records);
  view.label = label;
  // Every index from 1 to the array size is a valid record, so each dereference finds a value.
  for (int z = 1; z <= static_cast<int>(view.chipChecks.size()); ++z) view.chipChecks[z - 1] = *CheckChipRecord(records, z);
  view.barMaximum = yield;
  // State 0 gives the normal layout with the bar at the pages left. Any other state shows the raw
  // counts and the state message and empties the bar.
  if (counters.tonerState == 0) {
    view.barPosition = view.pagesLeft;
    view.report = Format(u"%s\r\n硒鼓芯片:%s\r\n硒鼓%c\r\n已打印:%d页\r\n其它已打印:%d页",
                         {label, chip, letter, printedA4, printedA5});
    view.caption = Format(u"硒鼓%c 打印量:%d页A4", {letter, yield});
  } else {
    view.barPosition = 0;
    view.report = Format(u"%s\r\nA4:%d\r\nA5:%d\r\n%s \r\n硒鼓芯片:%s 硒鼓:%c %d",
                         {label, printedA4, printedA5, TonerStateMessage(counters.tonerState), chip, letter, yield});
    view.caption = u"硒鼓";
  }
  return view;
}

}  // namespace printer_status
