/*
 * Checks the text builders of the status report against whole expected strings, so that order,
 * CRLF line ends and the sign of each figure are all held at once. BuildStatusText writes a fault
 * section driven by word 2, then an identification line and two page totals. BuildFirmwareCaption
 * adds a build number from word 14 to a version text. FirmwareVersionText turns a byte reply into
 * that version text. A case only needs the status words, the word count and the printer
 * identification.
 */
#include "status/status_report.h"

#include <gtest/gtest.h>

#include "tests/support/bytes.h"
#include "tests/support/text.h"

namespace printer_status {
namespace {

using testing_support::Ascii;
using testing_support::Bytes;
using testing_support::Utf8;

// Values are taken unsigned so bit patterns such as 0x80000000 can be written as they are, then
// cast to the store's signed 32-bit words; unlisted words stay zero.
printerdata::StatusWordStore Words(std::initializer_list<std::pair<std::size_t, std::uint32_t>> set) {
  printerdata::StatusWordStore words{};
  for (const auto& [index, value] : set) words[index] = static_cast<std::int32_t>(value);
  return words;
}

// The tail BuildStatusText writes when the identification is all zero and words 17 and 18 are
// zero, so each case below lists only its fault section.
const std::u16string kZeroIdAndTotals =
    u"ID:0x00000000, 0x00000000, 0x00000000,0x00000000\r\n\r\n总打印页数: 0\r\n原厂硒鼓总打印页数: 0\r\n";

// Word 2 is read only when the count is above 2: a count of 2 leaves even a set word 2 unread,
// while 3 reads it and prints its message.
TEST(BuildStatusText, FaultSectionFollowsWord2) {
  const struct {
    const char* name;
    printerdata::StatusWordStore words;
    std::int32_t count;
    std::u16string faults;
  } cases[] = {
      {"no fault", Words({}), 20, u""},
      {"bit 15 right after bit 1, both with words 10 to 13",
       Words({{2, 0x8002}, {10, 1}, {11, 2}, {12, 3}, {13, 4}}),
       20,
       u"status:0x8002\r\n"
       u"打印机内部卡纸，或者纸张大小与打印机驱动设置不一致.\r\n1,2,3,4\r\n"
       u"纸张大小与打印机驱动设置不一致，或者打印机内部卡纸.\r\n1,2,3,4\r\n"},
      {"bit 14 has no message", Words({{2, 0x4000}}), 20, u"status:0x4000\r\n"},
      {"word 2 prints unsigned", Words({{2, 0x80000000}}), 20, u"status:0x80000000\r\n"},
      {"words beyond the count are not read", Words({{2, 0x1}}), 2, u""},
      {"word 2 is read from three words on", Words({{2, 0x1}}), 3, u"status:0x1\r\nGENERAL_ERROR\r\n"},
      {"every message in order with its words, negative ones signed",
       Words({{2, 0xFFFFFFFF}, {6, 0xFFFFFFFF}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}}),
       20,
       u"status:0xffffffff\r\n"
       u"GENERAL_ERROR\r\n"
       u"打印机内部卡纸，或者纸张大小与打印机驱动设置不一致.\r\n10,11,12,13\r\n"
       u"纸张大小与打印机驱动设置不一致，或者打印机内部卡纸.\r\n10,11,12,13\r\n"
       u"转印鼓电压低! 9\r\n"
       u"装纸器缺纸\r\n"
       u"激光机上盖开启，请关闭！8\r\n"
       u"激光机电压高！8\r\n"
       u"检测不到打印机适配的原厂硒鼓!\r\n"
       u"缺少硒鼓！\r\n"
       u"HE温度低! -1\r\n"
       u"HE温度高! -1\r\n"
       u"激光打印机，针式打印机离合杆切换不到位。\r\n"
       u"激光器BLDC NG！\r\n"
       u"MCRO_ERROR_OUT_OF_MEMORY内存错误！\r\n"
       u"激光器HSYNC NG！\r\n"
       u"打印机前盖开启！请关闭.\r\n"},
  };
  for (const auto& c : cases) {
    // Empty braces give a zero identification, which is what kZeroIdAndTotals expects.
    const std::u16string text = BuildStatusText(c.words, c.count, {});
    // The UTF-8 copy of the result makes a failing comparison readable.
    EXPECT_EQ(text, c.faults + kZeroIdAndTotals) << c.name << "\n" << Utf8(text);
  }
}

TEST(BuildStatusText, IdentificationAndTotals) {
  // Identification fields print as eight lowercase hex digits: 171 gives 0x000000ab and 18 gives
  // 0x00000012.
  const std::u16string text =
      BuildStatusText(Words({{17, 12873}, {18, 0x80000000}}), 20, printerdata::PrinterId{1, 171, 0, 18});
  // Word 17 prints as 12873, while word 18 holding 0x80000000 prints signed, as -2147483648.
  EXPECT_EQ(text,
            u"ID:0x00000001, 0x000000ab, 0x00000000,0x00000012\r\n"
            u"\r\n总打印页数: 12873\r\n"
            u"原厂硒鼓总打印页数: -2147483648\r\n")
      << Utf8(text);
}

// Word 14 is read only when the count is at least 15: 14 gives b0 and 15 gives b35. 0xFFFFFFFE
// prints as b-2, and an empty version leaves nothing between the colon and the build number.
TEST(BuildFirmwareCaption, BuildNumberOnlyFromFifteenWordsOn) {
  const printerdata::StatusWordStore words = Words({{14, 35}});
  EXPECT_EQ(BuildFirmwareCaption(u"V1.07", words, 14), u"打印机固件版本:V1.07 b0");
  EXPECT_EQ(BuildFirmwareCaption(u"V1.07", words, 15), u"打印机固件版本:V1.07 b35");
  EXPECT_EQ(BuildFirmwareCaption(u"", Words({{14, 0xFFFFFFFE}}), 20), u"打印机固件版本: b-2");
}

TEST(FirmwareVersionText, EndsAtTheFirstZeroAndNeverPast511Bytes) {
  // The explicit length of 8 keeps the bytes after the embedded zero, so the test shows that
  // reading stops at the zero rather than at the view's end.
  const Bytes terminated = Ascii(std::string_view("V1.08\0xy", 8));
  EXPECT_EQ(FirmwareVersionText(terminated), u"V1.08");
  EXPECT_EQ(FirmwareVersionText({}), u"");

  // With no zero among 512 bytes, only the first 511 become text.
  const Bytes full(512, 'A');
  EXPECT_EQ(FirmwareVersionText(full), std::u16string(511, u'A'));
}

}  // namespace
}  // namespace printer_status
