/*
 * Checks that printer text replies decode as code page 936, up to the first zero byte or the end
 * of the reply. ReadOptionText and ReadItemName query with frames 17 01 and 17 03, followed by the
 * low byte of their number. A missing or refused port gives no text at all rather than an empty
 * one.
 */
#include "printerdata/text_queries.h"

#include <gtest/gtest.h>

#include "tests/support/fake_port_library.h"
#include "tests/support/recording_prompts.h"

namespace printerdata {
namespace {

using testing_support::Bytes;
using testing_support::FakePrinter;
using testing_support::FakeReply;
using testing_support::RecordingPrompts;

TEST(DecodePrinterTextTest, TextEndsAtTheFirstZeroOrTheReply) {
  const struct {
    Bytes reply;
    std::u16string text;
  } cases[] = {
      {{0x41, 0x42, 0x43}, u"ABC"},  // no terminator
      {{0x41, 0x00, 0x42}, u"A"},
      {{}, u""},
      {{0x00, 0x41}, u""},
      {{0xC4, 0xFA}, u"您"},  // one character in code page 936
      {{0xB4, 0xF2, 0xD3, 0xA1, 0xC5, 0xA8, 0xB6, 0xC8, 0x00}, u"打印浓度"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodePrinterText(c.reply), c.text);
}

TEST(DecodePrinterTextTest, ByteWithoutACharacterIsReplacedNotFatal) {
  // A lead byte with nothing after it cannot be decoded.
  const std::optional<std::u16string> text = DecodePrinterText(Bytes{0x41, 0xC4});
  ASSERT_TRUE(text);
  // The trailing lead byte becomes one replacement character, so "A" plus it makes two.
  EXPECT_EQ(text->size(), 2u);
  EXPECT_EQ(text->front(), u'A');
}

class TextQueryTest : public ::testing::Test {
 protected:
  FakePrinter printer;
  RecordingPrompts prompts;
  printer_link::PortLibrary port{printer.Loader(), prompts};
};

TEST_F(TextQueryTest, OptionTextAndItemNameAskByTheLowByteWithTheirCapacities) {
  // 300 keeps only its low byte, 0x2C, in the frame.
  printer.replies[{0x17, 0x01, 0x2C}] = FakeReply{{0xC4, 0xFA, 0x00}};
  printer.replies[{0x17, 0x03, 0x02}] = FakeReply{{0x41, 0x42}};
  const TextResult option = ReadOptionText(port, 300);
  const TextResult name = ReadItemName(port, 2);
  EXPECT_EQ(option.code, TEXT_OK);
  EXPECT_EQ(option.text, u"您");
  EXPECT_EQ(name.text, u"AB");
  EXPECT_EQ(printer.calls.at(1).capacity, 512);
  // Option text reads into 512 bytes and item names into 1960; calls[1] and calls[3] are the
  // queries after each open.
  EXPECT_EQ(printer.calls.at(3).capacity, 1960);
}

TEST_F(TextQueryTest, EmptyReplyIsAnEmptyTextAndNoPortIsNoText) {
  printer.replies[{0x17, 0x01, 0x05}] = FakeReply{{}};
  EXPECT_EQ(ReadOptionText(port, 5).text, u"");
  printer.openResult = 0;
  const TextResult refused = ReadOptionText(port, 5);
  // A refused open still reports TEXT_OK; the failure shows only as an empty optional.
  EXPECT_EQ(refused.code, TEXT_OK);
  EXPECT_FALSE(refused.text);
  printer.present = false;
  EXPECT_FALSE(ReadItemName(port, 0).text);
  // Only the missing library shows a message.
  EXPECT_EQ(prompts.texts.size(), 1u);
}

TEST_F(TextQueryTest, ReplyReportedBeyondTheBufferReadsOnlyTheBuffer) {
  printer.replies[{0x17, 0x01, 0x01}] = FakeReply{Bytes(512, 0x41), 100000};
  const TextResult text = ReadOptionText(port, 1);
  ASSERT_TRUE(text.text);
  // The reply reports 100000, but only the 512 buffer bytes are decoded.
  EXPECT_EQ(text.text->size(), 512u);
}

}  // namespace
}  // namespace printerdata
