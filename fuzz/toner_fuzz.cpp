// The toner chip records and the toner report, from any record bytes, status words, chip-name
// base and chip name: each record's check agrees with a plain CRC model and is named exactly
// in its diagnostic; only records 1 to 3 exist; the chip name asked for wraps to 8 bits; the
// life warning, the pages left, the bar and the caption follow the cartridge counters as the
// unsigned comparison says, and the bar never stands outside its range.
#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/reference_checks.h"
#include "printerdata/text_queries.h"
#include "status/toner_report.h"

namespace {

using printerdata::StatusWordStore;
using printerdata::TonerChipRecords;

// Record numbers outside 1 to 3 must give no check. For z in 1 to 3, record z is the 32 bytes at
// 32*(z-1). Its check is computed over the first 30 bytes and compared with the last two, read
// little-endian; for z = 2 that is records[62] | records[63] << 8.
void ExpectChecks(const TonerChipRecords& records) {
  // Both extremes and the values just outside the range are probed, so any record number other
  // than 1, 2 or 3 must be refused.
  for (const int z : {INT_MIN, -1, 0, 4, INT_MAX}) FUZZ_CHECK(!printer_status::CheckChipRecord(records, z));
  for (int z = 1; z <= 3; ++z) {
    const std::optional<printer_status::ChipRecordCheck> check = printer_status::CheckChipRecord(records, z);
    FUZZ_CHECK(check.has_value());
    if (!check) continue;
    const std::span<const std::uint8_t> record = std::span(records).subspan(32 * static_cast<std::size_t>(z - 1), 32);
    FUZZ_CHECK(check->computed == fuzz::ReferenceChipCrc(record.first(30)));
    FUZZ_CHECK(check->stored == (record[30] | record[31] << 8));
    // The diagnostic splits the computed check into its low byte and then its high byte. A
    // computed 0x1234 appears as crc0 from 0x34 and crc1 from 0x12, followed by the stored value
    // whole.
    FUZZ_CHECK(printer_status::ChipCheckMessage(z, *check) ==
               u"@@@z:" + fuzz::Decimal(z) + u" crc0:0x" + fuzz::Hex(check->computed & 0xFFu) + u", crc1:0x" +
                   fuzz::Hex(check->computed >> 8u) + u" tcrc:0x" + fuzz::Hex(check->stored));
  }
}

// Type bytes 0, 1 and 2 give A, B and C; every other byte gives a space.
char16_t Letter(std::uint8_t type) { return type == 0 ? u'A' : type == 1 ? u'B' : type == 2 ? u'C' : u' '; }

void ExpectReport(const TonerChipRecords& records, const StatusWordStore& words, std::int32_t chipNameBase,
                  const std::optional<std::u16string>& chipName) {
  const fuzz::CartridgeCounters counters(words[15], words[16]);
  // The chip number is bytes 4 and 5 of the second record, little-endian; bytes 0x10 and 0x02 give
  // 0x0210, or 528.
  const std::uint16_t chipNumber = static_cast<std::uint16_t>(records[32 + 4] | records[32 + 5] << 8);
  FUZZ_CHECK(printer_status::ChipNumber(records) == chipNumber);
  const std::uint32_t asked = static_cast<std::uint32_t>(printer_status::ChipNameTextNumber(chipNameBase, records));
  // Only the low 8 bits must match, because the request wraps. With base 250 and chip 10 the sum
  // is 260, so the number asked must have 4 as its low byte.
  FUZZ_CHECK(((asked ^ (static_cast<std::uint32_t>(chipNameBase) + chipNumber)) & 0xFFu) == 0);

  const printer_status::TonerView view = printer_status::BuildTonerReport(records, words, chipNameBase, chipName);
  FUZZ_CHECK(view.lifeWarning == counters.NearEnd());
  // The warning in the full report must agree with the one taken from the words alone.
  FUZZ_CHECK(view.lifeWarning == printer_status::TonerLifeWarning(words));
  FUZZ_CHECK(view.barMaximum == counters.yield);
  // Within 0..yield whenever the yield can be a range at all.
  if (counters.yield >= 0) FUZZ_CHECK(view.barPosition >= 0 && view.barPosition <= view.barMaximum);

  const char16_t letter = Letter(records[32 + 2]);
  // The label is the third 32-byte block, bytes 64 to 95; a text that cannot be decoded counts as
  // empty.
  const std::u16string label = printerdata::DecodePrinterText(std::span(records).subspan(64, 32)).value_or(u"");
  // The fetched name is shown only when a base is set and a name arrived; otherwise the chip
  // number in decimal stands in its place.
  const std::u16string chip = chipNameBase != 0 && chipName ? *chipName : fuzz::Decimal(chipNumber);

  // The figures the texts are made of.
  FUZZ_CHECK(view.counters.tonerState == counters.state && view.counters.cartridgeYield == counters.yield &&
             view.counters.printedA4 == counters.printedA4 && view.counters.printedA5 == counters.printedA5);
  // Once the life warning is raised no pages are left; otherwise the pages left are the yield less
  // the pages used.
  FUZZ_CHECK(view.pagesLeft == (view.lifeWarning ? 0 : counters.yield - counters.Used()));
  FUZZ_CHECK(view.cartridgeLetter == letter && view.chipNumber == chipNumber && view.label == label);
  for (int z = 1; z <= 3; ++z) {
    const std::span<const std::uint8_t> record = std::span(records).subspan(32 * static_cast<std::size_t>(z - 1), 32);
    const printer_status::ChipRecordCheck& check = view.chipChecks[static_cast<std::size_t>(z - 1)];
    FUZZ_CHECK(check.computed == fuzz::ReferenceChipCrc(record.first(30)));
    FUZZ_CHECK(check.stored == (record[30] | record[31] << 8));
  }
  FUZZ_CHECK(view.report.starts_with(label + u"\r\n"));
  if (counters.state == 0) {
    FUZZ_CHECK(view.barPosition == view.pagesLeft);
    FUZZ_CHECK(view.caption == u"硒鼓" + std::u16string(1, letter) + u" 打印量:" + fuzz::Decimal(counters.yield) + u"页A4");
    FUZZ_CHECK(view.report == label + u"\r\n硒鼓芯片:" + chip + u"\r\n硒鼓" + std::u16string(1, letter) + u"\r\n已打印:" +
                                  fuzz::Decimal(counters.printedA4) + u"页\r\n其它已打印:" +
                                  fuzz::Decimal(counters.printedA5) + u"页");
  } else {
    // Any nonzero state parks the bar at zero and reduces the caption to the bare word, with
    // neither letter nor yield.
    FUZZ_CHECK(view.barPosition == 0);
    FUZZ_CHECK(view.caption == u"硒鼓");
    const std::u16string state = u"0x" + fuzz::Hex(counters.state) + u":";
    // The state must begin a line, written in hex and followed by a colon.
    FUZZ_CHECK(view.report.find(u"\r\n" + state) != std::u16string::npos);
    FUZZ_CHECK(view.report.ends_with(u" \r\n硒鼓芯片:" + chip + u" 硒鼓:" + std::u16string(1, letter) + u" " +
                                     fuzz::Decimal(counters.yield)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  TonerChipRecords records{};
  // If fewer bytes come back, the rest of the records stay zero from their initialization.
  const std::vector<std::uint8_t> recordBytes = input.Bytes(records.size());
  std::copy(recordBytes.begin(), recordBytes.end(), records.begin());
  StatusWordStore words{};
  for (std::int32_t& word : words) word = input.I32();
  const std::int32_t chipNameBase = input.I32();
  std::optional<std::u16string> chipName;
  // The low bit of one byte decides whether a fetched chip name exists at all.
  if (input.U8() & 1) {
    chipName.emplace();
    // Each remaining byte becomes one character, with zero replaced by '?' so the name never holds
    // a zero.
    for (const std::uint8_t byte : input.Rest()) chipName->push_back(static_cast<char16_t>(byte == 0 ? u'?' : byte));
  }

  ExpectChecks(records);
  ExpectReport(records, words, chipNameBase, chipName);
  return 0;
}
