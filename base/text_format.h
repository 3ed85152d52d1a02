// printf-style composition of the program's UTF-16 texts, so each message keeps the exact
// format it is known by. Supports %d (signed 32-bit), %x (unsigned 32-bit, lower case),
// %08lx (eight lower-case digits), %c (one character), %s (a text) and %%.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace base {

class FormatArg {
 public:
  template <std::integral T>
  FormatArg(T value) : number_(static_cast<std::int64_t>(value)) {}  // NOLINT: implicit by design
  FormatArg(std::u16string_view text) : text_(text), isText_(true) {}  // NOLINT
  FormatArg(const char16_t* text) : text_(text), isText_(true) {}      // NOLINT
  FormatArg(const std::u16string& text) : text_(text), isText_(true) {}  // NOLINT

  std::int64_t Number() const { return number_; }
  std::u16string_view Text() const { return text_; }
  bool IsText() const { return isText_; }

 private:
  std::int64_t number_ = 0;
  std::u16string_view text_;
  bool isText_ = false;
};

// Placeholders take the arguments in order; one without an argument left prints nothing.
std::u16string Format(std::u16string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace base
