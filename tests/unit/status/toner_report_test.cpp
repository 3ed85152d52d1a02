/*
 * Checks the toner-chip side of the status report. The toner records are three 32-byte records,
 * each with 30 data bytes and a stored 16-bit check value, low byte first. ChipCrc16 is tested
 * against known vectors, and CheckChipRecord compares a record's computed value with its stored
 * one. BuildTonerReport combines the records with counters packed in words 15 and 16 into report
 * text, a caption, a life warning, a progress bar and figures. The records come from the
 * TonerRecords helper, which is given a cartridge type, a chip number and a label.
 */
#include "status/toner_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/check_vectors.h"
#include "tests/support/text.h"
#include "tests/support/toner_records.h"

namespace printer_status {
namespace {

using testing_support::Ascii;
using testing_support::TonerRecords;
using testing_support::Utf8;

TEST(ChipCrc16, KnownAnswers) {
  for (const testing_support::CheckVector& vector : testing_support::CHIP_VECTORS) {
    EXPECT_EQ(ChipCrc16(Ascii(vector.bytes)), vector.value) << testing_support::Hex(Ascii(vector.bytes));
  }
}

TEST(CheckChipRecord, ComparesEachRecordWithItsStoredValue) {
  printerdata::TonerChipRecords records = TonerRecords(1, 7, "VT-210");
  // Records are numbered 1 to 3; 0 and 4 give an empty optional.
  for (int z = 1; z <= 3; ++z) EXPECT_TRUE(CheckChipRecord(records, z)->Passed()) << z;
  EXPECT_FALSE(CheckChipRecord(records, 0));
  EXPECT_FALSE(CheckChipRecord(records, 4));

  // Record 2 spans bytes 32 to 63. Its data is overwritten here but its check value is not, and
  // bytes 62 and 63 then store 0x1234 low byte first.
  std::copy_n(Ascii("abc").begin(), 3, records.begin() + 32);  // record 2, check value left stale
  records[62] = 0x34;
  records[63] = 0x12;
  const ChipRecordCheck check = *CheckChipRecord(records, 2);
  EXPECT_FALSE(check.Passed());
  EXPECT_EQ(check.computed, ChipCrc16(std::span(records).subspan(32, 30)));
  EXPECT_EQ(check.stored, 0x1234);
  // The computed value prints split: low byte as crc0 and high byte as crc1, so 0x74D8 gives 0xd8
  // and 0x74. The stored value prints whole.
  EXPECT_EQ(ChipCheckMessage(2, {0x74D8, 0x1234}), u"@@@z:2 crc0:0xd8, crc1:0x74 tcrc:0x1234");
  EXPECT_TRUE(CheckChipRecord(printerdata::TonerChipRecords{}, 3)->Passed()) << "all-zero records pass";
}

TEST(ChipNameTextNumber, AddsTheChipNumberToTheBase) {
  // Base plus chip number: 200 + 100 = 300, wrapping on 32-bit overflow, so 0x7FFFFFFF + 1 gives
  // 0x80000000.
  EXPECT_EQ(ChipNameTextNumber(200, TonerRecords(0, 100, "")), 300);
  EXPECT_EQ(ChipNameTextNumber(0x7FFFFFFF, TonerRecords(0, 1, "")), static_cast<std::int32_t>(0x80000000));
}

printerdata::StatusWordStore Counters(std::uint32_t state, std::uint32_t yield, std::uint32_t a4, std::uint32_t a5) {
  printerdata::StatusWordStore words{};
  // The state goes in the low half of word 15 and the yield in the high half; << binds tighter
  // than |. Word 16 packs A4 low and A5 high in the same way.
  words[15] = static_cast<std::int32_t>(state | yield << 16);
  words[16] = static_cast<std::int32_t>(a4 | a5 << 16);
  return words;
}

struct TonerCase {
  const char* name;
  printerdata::StatusWordStore words;
  // The cartridge type the records carry: 0, 1 and 2 give letters A, B and C, and 3 gives a space.
  std::uint8_t type;
  // When 0, the chip number is shown even if a name is given.
  std::int32_t chipNameBase;
  std::optional<std::u16string> chipName;
  std::u16string report;
  std::u16string caption;
  bool warning;
  std::int32_t barMaximum;
  std::int32_t barPosition;
  std::int32_t pagesLeft;
  TonerCounters counters;  // as words 15 and 16 read
  char16_t letter;
  int spoiledRecord;  // 1 to 3: that record's stored check value no longer matches; 0: none
};

TEST(BuildTonerReport, TextsWarningBarAndFigures) {
  const TonerCase cases[] = {
      {"the worked example", Counters(0, 3000, 1000, 501), 0, 200, u"VT-210H 高容量",
       u"VT-210H\r\n硒鼓芯片:VT-210H 高容量\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:501页", u"硒鼓A 打印量:3000页A4",
       false, 3000, 1750,
       1750, {0, 3000, 1000, 501}, u'A', 0},
      {"no chip names: the chip number", Counters(0, 3000, 1000, 501), 1, 0, u"ignored",
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓B\r\n已打印:1000页\r\n其它已打印:501页", u"硒鼓B 打印量:3000页A4", false,
       3000, 1750,
       1750, {0, 3000, 1000, 501}, u'B', 0},
      {"a name asked for but none came: the chip number", Counters(0, 3000, 1000, 501), 2, 200, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓C\r\n已打印:1000页\r\n其它已打印:501页", u"硒鼓C 打印量:3000页A4", false,
       3000, 1750,
       1750, {0, 3000, 1000, 501}, u'C', 0},
      {"used equal to the yield warns, bar at 0", Counters(0, 3000, 2999, 2), 3, 0, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓 \r\n已打印:2999页\r\n其它已打印:2页", u"硒鼓  打印量:3000页A4", true, 3000,
       0,
       0, {0, 3000, 2999, 2}, u' ', 0},
      {"worn cartridge in state 3, record 2 failing its check", Counters(3, 3000, 3100, 0), 0, 200, u"VT-210",
       u"VT-210H\r\nA4:3100\r\nA5:0\r\n0x3:硒鼓寿命将到! \r\n硒鼓芯片:VT-210 硒鼓:A 3000", u"硒鼓", true, 3000, 0,
       0, {3, 3000, 3100, 0}, u'A', 2},
      {"state 0x10, not worn: bar still at 0, pages left all the same", Counters(0x10, 3000, 10, 0), 0, 0, std::nullopt,
       u"VT-210H\r\nA4:10\r\nA5:0\r\n0x10:IC NG! \r\n硒鼓芯片:100 硒鼓:A 3000", u"硒鼓", false, 3000, 0,
       2990, {0x10, 3000, 10, 0}, u'A', 3},
      {"A5 of 32768 and more reads negative and always warns", Counters(0, 3000, 10, 40000), 0, 0, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓A\r\n已打印:10页\r\n其它已打印:-25536页", u"硒鼓A 打印量:3000页A4", true,
       3000, 0,
       0, {0, 3000, 10, -25536}, u'A', 0},
      {"yield of 32768 and more reads negative and does not warn", Counters(0, 40000, 1000, 0), 0, 0, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:0页", u"硒鼓A 打印量:-25536页A4", false,
       -25536, -26536,
       -26536, {0, -25536, 1000, 0}, u'A', 0},
  };
  for (const TonerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses chip number 100 and label VT-210H, which is why chipNumber and label are
    // checked as constants below.
    printerdata::TonerChipRecords records = TonerRecords(c.type, 100, "VT-210H");
    // Offset 30 of a record is the low byte of its stored check value; flipping it makes only that
    // record fail.
    if (c.spoiledRecord != 0) records[32 * static_cast<std::size_t>(c.spoiledRecord - 1) + 30] ^= 0xFF;
    const TonerView view = BuildTonerReport(records, c.words, c.chipNameBase, c.chipName);
    EXPECT_EQ(view.report, c.report) << Utf8(view.report);
    EXPECT_EQ(view.caption, c.caption) << Utf8(view.caption);
    EXPECT_EQ(view.lifeWarning, c.warning);
    // The warning read from the words alone must agree with the one in the view.
    EXPECT_EQ(TonerLifeWarning(c.words), c.warning);
    EXPECT_EQ(view.barMaximum, c.barMaximum);
    EXPECT_EQ(view.barPosition, c.barPosition);

    EXPECT_EQ(view.pagesLeft, c.pagesLeft);
    EXPECT_EQ(view.counters.tonerState, c.counters.tonerState);
    EXPECT_EQ(view.counters.cartridgeYield, c.counters.cartridgeYield);
    EXPECT_EQ(view.counters.printedA4, c.counters.printedA4);
    EXPECT_EQ(view.counters.printedA5, c.counters.printedA5);
    EXPECT_EQ(view.cartridgeLetter, c.letter);
    EXPECT_EQ(view.chipNumber, 100);
    EXPECT_EQ(view.label, u"VT-210H");
    for (int z = 1; z <= 3; ++z) EXPECT_EQ(view.chipChecks[z - 1].Passed(), z != c.spoiledRecord) << "record " << z;
  }
}

TEST(BuildTonerReport, EmptyRecordsGiveTypeAChipZeroAndAnEmptyLabel) {
  // With all-zero records, type 0 gives letter A, and the empty label leaves the report starting
  // with a bare line break.
  const TonerView view = BuildTonerReport({}, Counters(0, 3000, 0, 0), 0, std::nullopt);
  EXPECT_EQ(view.report, u"\r\n硒鼓芯片:0\r\n硒鼓A\r\n已打印:0页\r\n其它已打印:0页") << Utf8(view.report);
  EXPECT_EQ(view.cartridgeLetter, u'A');
  EXPECT_EQ(view.chipNumber, 0);
  EXPECT_EQ(view.label, u"");
}

}  // namespace
}  // namespace printer_status
