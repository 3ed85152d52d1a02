/*
 * Checks how StoreStatusReply lays a raw reply over the cache's 20-word store, and how SensorPanel
 * reads word 0. Reply bytes fill words low byte first: bytes 01 02 03 04 become 0x04030201. The
 * parameterised test fills the store with recognisable old words, applies a reply of one length
 * and then checks four things: which words changed, the word count, word 19, and the chip-name
 * base taken from word 19.
 */
#include "status/status_words.h"

#include <gtest/gtest.h>

#include "tests/support/bytes.h"
#include "tests/support/text.h"

namespace printer_status {
namespace {

using testing_support::Bytes;

// Word i of the reply holds 0x0B0B0B00 + i, so every byte tells which reply it came from.
Bytes NewReply(std::size_t length) {
  Bytes reply(length);
  // The low byte comes first, so word 19 arrives as 13 0B 0B 0B.
  for (std::size_t i = 0; i < length; ++i) reply[i] = i % 4 == 0 ? static_cast<std::uint8_t>(i / 4) : 0x0B;
  return reply;
}

std::int32_t NewWord(std::size_t i) { return static_cast<std::int32_t>(0x0B0B0B00 + i); }
// The old words' high bytes are A0, not 0B, so a word that is only partly overwritten shows which
// bytes are new. A 77-byte reply replaces only the low byte of word 19, giving 0xA0A0A013.
std::int32_t OldWord(std::size_t i) { return static_cast<std::int32_t>(0xA0A0A080 + i); }

struct ReplyCase {
  std::size_t length;
  // The expected statusWordCount: whole words delivered (length / 4, at most 20), or the old count
  // when the reply is empty.
  std::int32_t count;
  // How many leading words should be entirely replaced.
  std::size_t wholeNewWords;
  std::int32_t word19;
  std::int32_t chipNameBase;
};

class StoreStatusReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(StoreStatusReplyTest, OverwritesOnlyTheBytesDeliveredAndTakesTheChipBaseFromWord19) {
  const ReplyCase& c = GetParam();
  printerdata::PrinterCache cache;
  cache.statusWords.emplace();
  for (std::size_t i = 0; i < 20; ++i) (*cache.statusWords)[i] = OldWord(i);
  cache.statusWordCount = 20;
  // A base of 7 that no case expects, so every case shows the reply set the base anew.
  cache.chipNameBase = 7;

  StoreStatusReply(cache, NewReply(c.length));

  EXPECT_EQ(cache.statusWordCount, c.count);
  EXPECT_EQ(cache.chipNameBase, c.chipNameBase);
  // Stops before word 19, which can be partly new and is checked on its own.
  for (std::size_t i = 0; i < 19; ++i) {
    EXPECT_EQ((*cache.statusWords)[i], i < c.wholeNewWords ? NewWord(i) : OldWord(i)) << "word " << i;
  }
  EXPECT_EQ((*cache.statusWords)[19], c.word19);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, StoreStatusReplyTest,
    testing::Values(ReplyCase{0, 20, 0, OldWord(19), 0},  // count kept, base cleared
                    ReplyCase{8, 2, 2, OldWord(19), 0},
                    ReplyCase{76, 19, 19, OldWord(19), 0},
                    // Word 19 is partly new: its missing bytes are the old ones.
                    ReplyCase{77, 19, 19, static_cast<std::int32_t>(0xA0A0A013), static_cast<std::int32_t>(0xA0A0A013)},
                    ReplyCase{78, 19, 19, static_cast<std::int32_t>(0xA0A00B13), static_cast<std::int32_t>(0xA0A00B13)},
                    ReplyCase{79, 19, 19, static_cast<std::int32_t>(0xA00B0B13), static_cast<std::int32_t>(0xA00B0B13)},
                    ReplyCase{80, 20, 20, NewWord(19), NewWord(19)},
                    // More than the store holds: only its 80 bytes are taken.
                    ReplyCase{120, 20, 20, NewWord(19), NewWord(19)}));

// With no store yet, a 5-byte reply creates one of zeros. The count is 1 because only one word is
// whole, yet the fifth byte still lands in the low byte of word 1.
TEST(StoreStatusReply, FirstReplyCreatesAStoreOfZeros) {
  printerdata::PrinterCache cache;
  StoreStatusReply(cache, Bytes{0x01, 0x02, 0x03, 0x04, 0x05});
  ASSERT_TRUE(cache.statusWords);
  EXPECT_EQ(cache.statusWordCount, 1);
  EXPECT_EQ((*cache.statusWords)[0], 0x04030201);
  EXPECT_EQ((*cache.statusWords)[1], 0x05);
  for (std::size_t i = 2; i < 20; ++i) EXPECT_EQ((*cache.statusWords)[i], 0) << "word " << i;

  printerdata::PrinterCache empty;
  StoreStatusReply(empty, {});
  ASSERT_TRUE(empty.statusWords) << "an answered query creates the store even when empty";
  EXPECT_EQ(empty.statusWordCount, 0);
}

// Sensor i reads bit 12 + i of word 0, and sensor 0 has its own pair of texts. 0xFFFF0FFF reads
// like 0, so only bits 12 to 15 count.
TEST(SensorPanel, EachOfBits12To15DrivesOneSensor) {
  const struct {
    std::uint32_t word0;
    std::array<const char16_t*, 4> texts;
  } cases[] = {
      {0xF000, {u"无硒鼓,有纸", u"有纸", u"有纸", u"有纸"}},
      {0x0000, {u"有硒鼓,无纸", u"无纸", u"无纸", u"无纸"}},
      {0xFFFF0FFF, {u"有硒鼓,无纸", u"无纸", u"无纸", u"无纸"}},
      {0x1000, {u"无硒鼓,有纸", u"无纸", u"无纸", u"无纸"}},
      {0x2000, {u"有硒鼓,无纸", u"有纸", u"无纸", u"无纸"}},
      {0x4000, {u"有硒鼓,无纸", u"无纸", u"有纸", u"无纸"}},
      {0x8000, {u"有硒鼓,无纸", u"无纸", u"无纸", u"有纸"}},
  };
  for (const auto& c : cases) {
    const SensorPanelView panel = SensorPanel(static_cast<std::int32_t>(c.word0));
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(panel[i].text, c.texts[i]) << std::hex << "word 0 = 0x" << c.word0 << ", sensor " << i << ": "
                                           << testing_support::Utf8(panel[i].text);
      EXPECT_EQ(panel[i].label, SENSOR_LABELS[i]);
      EXPECT_EQ(panel[i].bit, 12 + static_cast<int>(i));
      // >> binds tighter than &, so this is the bit at 12 + i.
      EXPECT_EQ(panel[i].set, (c.word0 >> (12 + i) & 1u) != 0);
    }
  }
}

}  // namespace
}  // namespace printer_status
