#include "base/utf8.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Utf8Test, EncodesEachLengthAndReplacesLoneSurrogates) {
  const struct {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"A", "A"},
      {u"\u00e9", "\xc3\xa9"},
      {u"硒鼓", "\xe7\xa1\x92\xe9\xbc\x93"},
      {u"\xd83d\xde00", "\xf0\x9f\x98\x80"},         // a surrogate pair is one character
      {std::u16string(1, u'\xd800') + u"x", "\xef\xbf\xbdx"},  // a high surrogate alone
      {u"x" + std::u16string(1, u'\xdc00'), "x\xef\xbf\xbd"},  // a low surrogate alone
      {std::u16string(1, u'\0'), std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.text), c.utf8);
}

}  // namespace
}  // namespace base
