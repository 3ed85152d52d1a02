/*
 * Checks ParseFlatJsonObject and the member getters. A one-line JsonWriter object must read back
 * unchanged. Escapes, including surrogate pairs, must decode to UTF-8. Anything but one flat
 * object of text, 64-bit integer, bool and null members must be refused.
 */
#include "base/json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/json_writer.h"

namespace base {
namespace {

TEST(JsonReaderTest, ReadsBackWhatTheWriterWritesOnOneLine) {
  // Quotes, backslashes, control characters and non-ASCII text are all in one value, so each
  // escape path is round-tripped.
  const std::string text = std::string("a\"b\\c\nd\re\tf\x01g 硒鼓");
  JsonWriter json(JsonWriter::Layout::OneLine);
  json.BeginObject().Text("t", text).Number("min", std::numeric_limits<std::int64_t>::min());
  json.Number("max", std::numeric_limits<std::int64_t>::max()).Bool("b", false).Null("z").EndObject();
  const std::string line = json.Finish();
  // One-line layout means the only line break is the final one.
  ASSERT_EQ(line.find('\n'), line.size() - 1) << line;

  const std::optional<JsonObject> object = ParseFlatJsonObject(line);
  ASSERT_TRUE(object) << line;
  EXPECT_EQ(TextMember(*object, "t"), text);
  // Both ends of the 64-bit range must survive the round trip.
  EXPECT_EQ(NumberMember(*object, "min"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(NumberMember(*object, "max"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(BoolMember(*object, "b"), false);
  EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(object->at("z")));
  // A member of another type is not handed out as this one.
  EXPECT_EQ(NumberMember(*object, "t"), std::nullopt);
  EXPECT_EQ(TextMember(*object, "missing"), std::nullopt);
}

TEST(JsonReaderTest, DecodesEscapesToUtf8) {
  const struct {
    const char* json;
    const char* text;
  } cases[] = {
      {R"({"k":"\u7852\u9f13"})", "硒鼓"},
      {R"({"k":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},   // a surrogate pair
      {R"({"k":"\ud83d!"})", "\xEF\xBF\xBD!"},            // a lone high surrogate
      {R"({"k":"\ud83d\u0041"})", "\xEF\xBF\xBD" "A"},    // a high surrogate before no low one
      {R"({"k":"\/\b\f"})", "/\b\f"},
  };
  for (const auto& c : cases) {
    const std::optional<JsonObject> object = ParseFlatJsonObject(c.json);
    ASSERT_TRUE(object) << c.json;
    EXPECT_EQ(TextMember(*object, "k"), c.text) << c.json;
  }
}

TEST(JsonReaderTest, RefusesAnythingButOneWholeFlatObject) {
  // Leading zeros, fractions, exponents, values outside the 64-bit range, arrays, nested objects,
  // raw line breaks and trailing content are each refused.
  const char* bad[] = {
      "",
      "{",
      R"({"k":"unterminated)",
      R"({"k":1)",  // a line cut short
      R"({"k":1,})",
      R"({"k" 1})",
      R"({k:1})",
      R"({"k":01})",
      R"({"k":1.5})",
      R"({"k":1e3})",
      R"({"k":-})",
      R"({"k":9223372036854775808})",
      R"({"k":-9223372036854775809})",
      R"({"k":[1]})",
      R"({"k":{}})",
      R"({"k":tru})",
      R"({"k":"\x"})",
      R"({"k":"\u12G4"})",
      "{\"k\":\"a\nb\"}",  // a raw line break inside a text
      R"({"k":1} {"k":2})",
      R"([1])",
  };
  for (const char* text : bad) EXPECT_FALSE(ParseFlatJsonObject(text)) << text;

  // Whitespace around the object, including a CR LF ending, is accepted.
  EXPECT_TRUE(ParseFlatJsonObject(" {} \r\n"));
  // A repeated key is accepted, and its last value wins.
  const std::optional<JsonObject> twice = ParseFlatJsonObject(R"({"k":1,"k":2})");
  ASSERT_TRUE(twice);
  EXPECT_EQ(NumberMember(*twice, "k"), 2);
}

}  // namespace
}  // namespace base
