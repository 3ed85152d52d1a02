/*
 * Checks that JsonWriter's default layout nests objects and arrays with the right separators, and
 * that text values are escaped as JSON requires.
 */
#include "base/json_writer.h"

#include <gtest/gtest.h>

#include <array>

namespace base {
namespace {

TEST(JsonWriterTest, NestsContainersWithTheirSeparators) {
  JsonWriter json;
  json.BeginObject().Number("n", -5).Bool("b", true).Null("z");
  json.Numbers("words", std::array<int, 3>{1, -2, 3});
  json.BeginArray("list").Number(1).Text("x").BeginObject().EndObject().EndArray();
  json.BeginArray("empty").EndArray();
  json.EndObject();
  const std::string text = json.Finish();
  EXPECT_EQ(text.back(), '\n');
  // Compared without layout, so only the structure and the values are held to.
  std::string compact;
  bool inText = false;
  for (const char c : text) {
    if (c == '"') inText = !inText;
    if (inText || (c != ' ' && c != '\n')) compact += c;
  }
  EXPECT_EQ(compact, R"({"n":-5,"b":true,"z":null,"words":[1,-2,3],"list":[1,"x",{}],"empty":[]})");
}

TEST(JsonWriterTest, EscapesWhatTheFormatRequires) {
  JsonWriter json;
  json.BeginObject().Text("t", std::string("a\"b\\c\nd\re\tf\x01g\x1f 硒鼓")).EndObject();
  EXPECT_NE(json.Finish().find(R"("a\"b\\c\nd\re\tf\u0001g\u001f 硒鼓")"), std::string::npos) << json.Finish();
}

}  // namespace
}  // namespace base
