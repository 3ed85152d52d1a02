// A small, strict JSON reader for files a person may have edited: the whole grammar and
// nothing beyond it (no comments, no trailing commas, no leading zeros), texts checked as
// UTF-8, a duplicate key refused rather than one of its values silently chosen. A UTF-8
// byte-order mark at the start is skipped, as editors on Windows write one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace base {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Number, Text, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // a text's UTF-8, or a number's literal as written
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // in file order

  // The member named `key` of an object; nullptr for another kind or a missing key.
  const JsonValue* Find(std::string_view key) const;
  // A number written as an integer (no fraction, no exponent) that fits in 64 bits.
  std::optional<std::int64_t> Integer() const;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

struct JsonError {
  std::size_t line = 0;    // 1-based
  std::size_t column = 0;  // 1-based, in bytes
  std::string message;
};

// Nesting deeper than maxDepth is refused, so no input can exhaust the stack.
std::variant<JsonValue, JsonError> ParseJson(std::string_view text, std::size_t maxDepth = 32);

}  // namespace base
