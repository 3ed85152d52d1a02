/*
 * Formats by walking the pattern once, copying characters and replacing each recognised
 * placeholder with the next argument from the list; numbers go through helpers that keep only
 * their low 32 bits.
 */
#include "base/text_format.h"

#include <cstddef>

namespace base {
namespace {

void AppendAscii(std::u16string& out, std::string_view ascii) {
  for (char c : ascii) out.push_back(static_cast<char16_t>(c));
}

void AppendDecimal(std::u16string& out, std::int64_t value) {
  // "%d" takes the value as a signed 32-bit number, whatever it was passed as.
  const auto narrow = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  // E.g. 4294967295 wraps to -1 and prints as "-1".
  AppendAscii(out, std::to_string(narrow));
}

// Builds digits from the low nibble upward, then zero-pads: 0x1A with eight digits gives
// "0000001a", and -1 gives "ffffffff".
void AppendHex(std::u16string& out, std::int64_t value, std::size_t minDigits) {
  auto bits = static_cast<std::uint32_t>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdef"[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  AppendAscii(out, digits);
}

}  // namespace

std::u16string Format(std::u16string_view pattern, std::initializer_list<FormatArg> args) {
  std::u16string out;
  const FormatArg* next = args.begin();
  auto take = [&]() -> const FormatArg* { return next == args.end() ? nullptr : next++; };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A lone '%' at the very end is copied as it stands.
    if (pattern[i] != u'%' || i + 1 == pattern.size()) {
      out.push_back(pattern[i]);
      continue;
    }
    const std::u16string_view rest = pattern.substr(i + 1);
    if (rest.starts_with(u"08lx")) {
      if (const FormatArg* arg = take()) AppendHex(out, arg->Number(), 8);
      // Skips "08lx" here; the loop's own ++i skips the '%'.
      i += 4;
      continue;
    }
    const FormatArg* arg = nullptr;
    switch (rest.front()) {
      case u'%':
        out.push_back(u'%');
        break;
      case u'd':
        if ((arg = take()) != nullptr) AppendDecimal(out, arg->Number());
        break;
      case u'x':
        if ((arg = take()) != nullptr) AppendHex(out, arg->Number(), 1);
        break;
      case u'c':
        // Writes the low 16 bits as one UTF-16 unit.
        if ((arg = take()) != nullptr) out.push_back(static_cast<char16_t>(arg->Number()));
        break;
      case u's':
        if ((arg = take()) != nullptr) out.append(arg->Text());
        break;
      default:
        // Not a placeholder we know: keep it as it stands.
        out.push_back(u'%');
        out.push_back(rest.front());
        break;
    }
    // Skips the placeholder letter; only d, x, c and s take an argument, so "%%" and unknown ones
    // leave the list untouched.
    ++i;
  }
  return out;
}

}  // namespace base
