/*
 * Checks ByteReader's little-endian reads and its failure rule. A read with too few bytes left
 * returns zero, uses up the rest, and leaves the reader failed for good.
 */
#include "base/byte_reader.h"

#include <gtest/gtest.h>

#include <array>

namespace base {
namespace {

TEST(ByteReaderTest, ReadsLittleEndian) {
  const std::array<std::uint8_t, 11> bytes{0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.U8(), 0x01);
  EXPECT_EQ(reader.U16(), 0x1234);
  EXPECT_EQ(reader.U32(), 0x12345678u);
  EXPECT_EQ(reader.I32(), -1);
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_TRUE(reader.ok());
}

TEST(ByteReaderTest, AReadPastTheEndGivesZeroAndStaysFailed) {
  const std::array<std::uint8_t, 3> bytes{0xAA, 0xBB, 0xCC};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.U16(), 0xBBAA);
  // Three bytes minus the two already read leaves one, so the 32-bit read fails.
  EXPECT_EQ(reader.U32(), 0u) << "one byte left is no 32-bit number";
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(reader.Remaining(), 0u);
  // The failed read used up the last byte, so this read finds nothing and also gives zero.
  EXPECT_EQ(reader.U8(), 0) << "the byte the failed read skipped is not handed out later";
  EXPECT_FALSE(reader.ok());
}

TEST(ByteReaderTest, EmptySpan) {
  ByteReader reader({});
  EXPECT_EQ(reader.I32(), 0);
  EXPECT_FALSE(reader.ok());
}

}  // namespace
}  // namespace base
