/*
 * Pins how Format renders each placeholder kind against its argument list.
 */
#include "base/text_format.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(FormatTest, Placeholders) {
  EXPECT_EQ(Format(u"%d|%d|%d", {0, -5, 0xFFFFFFFFu}), u"0|-5|-1");
  EXPECT_EQ(Format(u"%x|%x|%x", {0x4B37, -1, 0}), u"4b37|ffffffff|0");
  EXPECT_EQ(Format(u"0x%08lx,0x%08lx", {171, 0xDEADBEEFu}), u"0x000000ab,0xdeadbeef");
  EXPECT_EQ(Format(u"硒鼓%c %s%%", {u'A', u"打印量"}), u"硒鼓A 打印量%");
  // A placeholder with no argument left prints nothing.
  EXPECT_EQ(Format(u"%d %d", {1}), u"1 ");
  // A percent sign that starts no known placeholder is kept as written.
  EXPECT_EQ(Format(u"50% off%", {}), u"50% off%");
}

}  // namespace
}  // namespace base
