#include "status/toner_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/text.h"

namespace printer_status {
namespace {

using testing_support::Utf8;

std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ChipCrc16, KnownAnswers) {
  std::vector<std::uint8_t> abcThenZeros = Ascii("abc");
  abcThenZeros.resize(30, 0);
  EXPECT_EQ(ChipCrc16(Ascii("123456789")), 0xBCDD);
  EXPECT_EQ(ChipCrc16(Ascii("abc")), 0x1CE9);
  EXPECT_EQ(ChipCrc16(abcThenZeros), 0x74D8);
  EXPECT_EQ(ChipCrc16(std::vector<std::uint8_t>(30, 0)), 0);
}

// Records with a cartridge type, a chip number and a label, each with its check value.
printerdata::TonerChipRecords Records(std::uint8_t type, std::uint16_t chipNumber, std::string_view label) {
  printerdata::TonerChipRecords records{};
  records[32 + 2] = type;
  records[32 + 4] = static_cast<std::uint8_t>(chipNumber);
  records[32 + 5] = static_cast<std::uint8_t>(chipNumber >> 8);
  std::copy(label.begin(), label.end(), records.begin() + 64);
  for (std::size_t z = 0; z < 3; ++z) {
    const std::uint16_t crc = ChipCrc16(std::span(records).subspan(32 * z, 30));
    records[32 * z + 30] = static_cast<std::uint8_t>(crc);
    records[32 * z + 31] = static_cast<std::uint8_t>(crc >> 8);
  }
  return records;
}

TEST(CheckChipRecord, ComparesEachRecordWithItsStoredValue) {
  printerdata::TonerChipRecords records = Records(1, 7, "VT-210");
  for (int z = 1; z <= 3; ++z) EXPECT_TRUE(CheckChipRecord(records, z)->Passed()) << z;
  EXPECT_FALSE(CheckChipRecord(records, 0));
  EXPECT_FALSE(CheckChipRecord(records, 4));

  std::copy_n(Ascii("abc").begin(), 3, records.begin() + 32);  // record 2, check value left stale
  records[62] = 0x34;
  records[63] = 0x12;
  const ChipRecordCheck check = *CheckChipRecord(records, 2);
  EXPECT_FALSE(check.Passed());
  EXPECT_EQ(check.computed, ChipCrc16(std::span(records).subspan(32, 30)));
  EXPECT_EQ(check.stored, 0x1234);
  EXPECT_EQ(ChipCheckMessage(2, {0x74D8, 0x1234}), u"@@@z:2 crc0:0xd8, crc1:0x74 tcrc:0x1234");
  EXPECT_TRUE(CheckChipRecord(printerdata::TonerChipRecords{}, 3)->Passed()) << "all-zero records pass";
}

TEST(ChipNameTextNumber, AddsTheChipNumberToTheBase) {
  EXPECT_EQ(ChipNameTextNumber(200, Records(0, 100, "")), 300);
  EXPECT_EQ(ChipNameTextNumber(0x7FFFFFFF, Records(0, 1, "")), static_cast<std::int32_t>(0x80000000));
}

printerdata::StatusWordStore Counters(std::uint32_t state, std::uint32_t yield, std::uint32_t a4, std::uint32_t a5) {
  printerdata::StatusWordStore words{};
  words[15] = static_cast<std::int32_t>(state | yield << 16);
  words[16] = static_cast<std::int32_t>(a4 | a5 << 16);
  return words;
}

struct TonerCase {
  const char* name;
  printerdata::StatusWordStore words;
  std::uint8_t type;
  std::int32_t chipNameBase;
  std::optional<std::u16string> chipName;
  std::u16string report;
  std::u16string caption;
  bool warning;
  std::int32_t barMaximum;
  std::int32_t barPosition;
};

TEST(BuildTonerReport, TextsWarningAndBar) {
  const TonerCase cases[] = {
      {"the worked example", Counters(0, 3000, 1000, 501), 0, 200, u"VT-210H 高容量",
       u"VT-210H\r\n硒鼓芯片:VT-210H 高容量\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:501页", u"硒鼓A 打印量:3000页A4",
       false, 3000, 1750},
      {"no chip names: the chip number", Counters(0, 3000, 1000, 501), 1, 0, u"ignored",
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓B\r\n已打印:1000页\r\n其它已打印:501页", u"硒鼓B 打印量:3000页A4", false,
       3000, 1750},
      {"a name asked for but none came: the chip number", Counters(0, 3000, 1000, 501), 2, 200, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓C\r\n已打印:1000页\r\n其它已打印:501页", u"硒鼓C 打印量:3000页A4", false,
       3000, 1750},
      {"used equal to the yield warns, bar at 0", Counters(0, 3000, 2999, 2), 3, 0, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓 \r\n已打印:2999页\r\n其它已打印:2页", u"硒鼓  打印量:3000页A4", true, 3000,
       0},
      {"worn cartridge in state 3", Counters(3, 3000, 3100, 0), 0, 200, u"VT-210",
       u"VT-210H\r\nA4:3100\r\nA5:0\r\n0x3:硒鼓寿命将到! \r\n硒鼓芯片:VT-210 硒鼓:A 3000", u"硒鼓", true, 3000, 0},
      {"state 0x10, not worn: bar still at 0", Counters(0x10, 3000, 10, 0), 0, 0, std::nullopt,
       u"VT-210H\r\nA4:10\r\nA5:0\r\n0x10:IC NG! \r\n硒鼓芯片:100 硒鼓:A 3000", u"硒鼓", false, 3000, 0},
      {"A5 of 32768 and more reads negative and always warns", Counters(0, 3000, 10, 40000), 0, 0, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓A\r\n已打印:10页\r\n其它已打印:-25536页", u"硒鼓A 打印量:3000页A4", true,
       3000, 0},
      {"yield of 32768 and more reads negative and does not warn", Counters(0, 40000, 1000, 0), 0, 0, std::nullopt,
       u"VT-210H\r\n硒鼓芯片:100\r\n硒鼓A\r\n已打印:1000页\r\n其它已打印:0页", u"硒鼓A 打印量:-25536页A4", false,
       -25536, -26536},
  };
  for (const TonerCase& c : cases) {
    const TonerView view = BuildTonerReport(Records(c.type, 100, "VT-210H"), c.words, c.chipNameBase, c.chipName);
    EXPECT_EQ(view.report, c.report) << c.name << "\n" << Utf8(view.report);
    EXPECT_EQ(view.caption, c.caption) << c.name << "\n" << Utf8(view.caption);
    EXPECT_EQ(view.lifeWarning, c.warning) << c.name;
    EXPECT_EQ(TonerLifeWarning(c.words), c.warning) << c.name;
    EXPECT_EQ(view.barMaximum, c.barMaximum) << c.name;
    EXPECT_EQ(view.barPosition, c.barPosition) << c.name;
  }
}

TEST(BuildTonerReport, EmptyRecordsGiveTypeAChipZeroAndAnEmptyLabel) {
  const TonerView view = BuildTonerReport({}, Counters(0, 3000, 0, 0), 0, std::nullopt);
  EXPECT_EQ(view.report, u"\r\n硒鼓芯片:0\r\n硒鼓A\r\n已打印:0页\r\n其它已打印:0页") << Utf8(view.report);
}

}  // namespace
}  // namespace printer_status
