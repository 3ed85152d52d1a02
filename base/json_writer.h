// A small streaming JSON writer: enough for one object of numbers, texts, booleans and arrays,
// with texts escaped as the format demands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class JsonWriter {
 public:
  // One line, no blanks: for files of one document a line.
  enum class Layout { Indented, OneLine };
  explicit JsonWriter(Layout layout = Layout::Indented) : oneLine_(layout == Layout::OneLine) {}

  JsonWriter& BeginObject(std::string_view key = {});
  JsonWriter& EndObject();
  JsonWriter& BeginArray(std::string_view key = {});
  JsonWriter& EndArray();
  JsonWriter& Number(std::string_view key, std::int64_t value);
  JsonWriter& Number(std::int64_t value) { return Number({}, value); }
  JsonWriter& Text(std::string_view key, std::string_view utf8);
  JsonWriter& Text(std::string_view utf8) { return Text({}, utf8); }
  // An array of numbers on one line.
  template <typename Range>
  JsonWriter& Numbers(std::string_view key, const Range& values) {
    Key(key);
    out_ += '[';
    const char* separator = "";
    for (const auto value : values) {
      out_ += separator + std::to_string(value);
      separator = ", ";
    }
    out_ += ']';
    return *this;
  }
  JsonWriter& Bool(std::string_view key, bool value);
  JsonWriter& Null(std::string_view key);

  // The document, ending in a line break.
  std::string Finish() const { return out_ + "\n"; }

 private:
  void Key(std::string_view key);
  void Open(std::string_view key, char bracket);
  void Close(char bracket);
  void Quoted(std::string_view utf8);

  bool oneLine_ = false;
  std::string out_;
  std::vector<bool> first_{true};  // per open container: nothing written in it yet
};

}  // namespace base
