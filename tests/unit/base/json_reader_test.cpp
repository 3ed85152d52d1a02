#include "base/json_reader.h"

#include <gtest/gtest.h>

#include "base/json_writer.h"

namespace base {
namespace {

const JsonValue& Parsed(const std::variant<JsonValue, JsonError>& result) {
  if (const auto* error = std::get_if<JsonError>(&result)) {
    ADD_FAILURE() << error->line << ":" << error->column << " " << error->message;
    static const JsonValue none;
    return none;
  }
  return std::get<JsonValue>(result);
}

TEST(JsonReaderTest, ReadsBackWhatTheWriterWrites) {
  JsonWriter json;
  json.BeginObject().Number("n", -2147483648).Bool("b", false).Null("z");
  json.Text("t", "a\"b\\c\nd\x01 硒鼓 😀");
  json.BeginArray("list").Number(1).BeginObject().Text("k", "v").EndObject().EndArray();
  json.EndObject();
  const auto result = ParseJson(json.Finish());
  const JsonValue& value = Parsed(result);
  ASSERT_EQ(value.kind, JsonValue::Kind::Object);
  EXPECT_EQ(value.Find("n")->Integer(), -2147483648);
  EXPECT_EQ(value.Find("b")->kind, JsonValue::Kind::Bool);
  EXPECT_FALSE(value.Find("b")->boolean);
  EXPECT_EQ(value.Find("z")->kind, JsonValue::Kind::Null);
  EXPECT_EQ(value.Find("t")->text, "a\"b\\c\nd\x01 硒鼓 😀");
  const JsonValue& list = *value.Find("list");
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[1].Find("k")->text, "v");
  EXPECT_EQ(value.Find("missing"), nullptr);
  EXPECT_EQ(list.Find("k"), nullptr);  // not an object
}

TEST(JsonReaderTest, DecodesEscapesAndSkipsAByteOrderMark) {
  const auto result = ParseJson("\xEF\xBB\xBF [\"\\u786c\\/\\ud83d\\ude00\\t\", 0, -0, 1.5, 2e3]");
  const JsonValue& value = Parsed(result);
  ASSERT_EQ(value.items.size(), 5u);
  EXPECT_EQ(value.items[0].text, "硬/😀\t");
  EXPECT_EQ(value.items[1].Integer(), 0);
  EXPECT_EQ(value.items[2].Integer(), 0);
  // Numbers that are not written as integers are kept, but are no integer.
  EXPECT_EQ(value.items[3].text, "1.5");
  EXPECT_FALSE(value.items[3].Integer());
  EXPECT_FALSE(value.items[4].Integer());
  EXPECT_FALSE(Parsed(ParseJson("99999999999999999999")).Integer());
}

TEST(JsonReaderTest, RefusesWhatTheGrammarDoesNot) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"blank", "  \n"},
      {"truncated object", "{\"a\": 1"},
      {"truncated text", "{\"a\": \"b"},
      {"truncated after comma", "[1,"},
      {"trailing comma", "[1, 2,]"},
      {"trailing comma in object", "{\"a\": 1,}"},
      {"two documents", "{} {}"},
      {"comment", "{} // note"},
      {"single quotes", "{'a': 1}"},
      {"bare key", "{a: 1}"},
      {"leading zero", "[01]"},
      {"plus sign", "[+1]"},
      {"bare dot", "[1.]"},
      {"empty exponent", "[1e]"},
      {"minus alone", "[-]"},
      {"NaN", "[NaN]"},
      {"misspelt word", "[tru]"},
      {"control character in text", "[\"a\nb\"]"},
      {"unknown escape", "[\"\\x41\"]"},
      {"short unicode escape", "[\"\\u12\"]"},
      {"lone high surrogate", "[\"\\ud83d\"]"},
      {"lone low surrogate", "[\"\\ude00\"]"},
      {"invalid UTF-8 byte", "[\"\xFF\"]"},
      {"overlong UTF-8", "[\"\xC0\xAF\"]"},
      {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]"},
      {"truncated UTF-8", "[\"\xE7\xA1\"]"},
      {"duplicate key", "{\"a\": 1, \"a\": 1}"},
      {"zero byte", std::string("[1]\0", 4)},
      {"too deep", std::string(40, '[') + std::string(40, ']')},
  };
  for (const auto& c : cases) {
    const auto result = ParseJson(c.text);
    EXPECT_TRUE(std::holds_alternative<JsonError>(result)) << c.name;
    if (const auto* error = std::get_if<JsonError>(&result)) {
      EXPECT_FALSE(error->message.empty()) << c.name;
    }
  }
}

TEST(JsonReaderTest, ADuplicateKeyIsFoundAmongMany) {
  std::string text = "{";
  for (int i = 0; i < 20000; ++i) text += "\"k" + std::to_string(i) + "\": 0, ";
  const auto unique = ParseJson(text + "\"last\": 1}");
  ASSERT_TRUE(std::holds_alternative<JsonValue>(unique));
  EXPECT_EQ(std::get<JsonValue>(unique).members.size(), 20001u);
  const auto twice = ParseJson(text + "\"k7\": 1}");
  ASSERT_TRUE(std::holds_alternative<JsonError>(twice));
  EXPECT_NE(std::get<JsonError>(twice).message.find("\"k7\" appears twice"), std::string::npos);
}

TEST(JsonReaderTest, SaysWhereTheFaultIs) {
  const auto result = ParseJson("{\n  \"a\": 1,\n  \"b\": x\n}");
  const auto* error = std::get_if<JsonError>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->line, 3u);
  EXPECT_EQ(error->column, 8u);
}

}  // namespace
}  // namespace base
