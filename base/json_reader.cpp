/*
 * Parses one flat JSON object by moving one position through the text. Object reads the braces,
 * keys and separators. Value picks Text, one of the three literal words or Integer from the next
 * character. Any mismatch returns none at once, with no attempt to recover. The public helpers
 * wrap the parser and look members up by exact type, so a caller gets none both for a missing key
 * and for a value of another kind.
 */
#include "base/json_reader.h"

#include <limits>

namespace base {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // Blanks are skipped before every token, and "{}" is taken by the first Take('}') without
  // entering the member loop.
  std::optional<JsonObject> Object() {
    JsonObject object;
    SkipBlanks();
    if (!Take('{')) return std::nullopt;
    SkipBlanks();
    if (!Take('}')) {
      for (;;) {
        SkipBlanks();
        std::optional<std::string> key = Text();
        SkipBlanks();
        if (!key || !Take(':')) return std::nullopt;
        SkipBlanks();
        std::optional<JsonValue> value = Value();
        if (!value) return std::nullopt;
        // insert_or_assign makes a repeated key keep its last value.
        object.insert_or_assign(std::move(*key), std::move(*value));
        SkipBlanks();
        if (Take('}')) break;
        if (!Take(',')) return std::nullopt;
      }
    }
    SkipBlanks();
    // Anything after the closing brace but blanks, e.g. "{} x" or a second object, rejects the
    // whole text.
    if (pos_ != text_.size()) return std::nullopt;
    return object;
  }

 private:
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // substr clamps at the end of the text, so a tail shorter than the word simply fails to match.
  bool TakeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n')) ++pos_;
  }

  std::optional<JsonValue> Value() {
    if (pos_ >= text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if (c == '"') {
      std::optional<std::string> text = Text();
      if (!text) return std::nullopt;
      return JsonValue{std::move(*text)};
    }
    // A literal followed by other letters, as in "trueX", is accepted here but then fails in
    // Object, which expects a comma or brace next.
    if (TakeWord("true")) return JsonValue{true};
    if (TakeWord("false")) return JsonValue{false};
    if (TakeWord("null")) return JsonValue{nullptr};
    return Integer();
  }

  std::optional<JsonValue> Integer() {
    const bool negative = Take('-');
    const std::size_t start = pos_;
    // Magnitudes are gathered as unsigned, so the most negative value fits too.
    std::uint64_t magnitude = 0;
    // The limit is 2^63 for negatives and 2^63-1 otherwise, and the check keeps magnitude*10+digit
    // within it, so "-9223372036854775808" is read while "9223372036854775808" returns none.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : std::numeric_limits<std::int64_t>::max();
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      const std::uint64_t digit = static_cast<std::uint64_t>(text_[pos_] - '0');
      if (magnitude > (limit - digit) / 10) return std::nullopt;
      magnitude = magnitude * 10 + digit;
      ++pos_;
    }
    const std::size_t digits = pos_ - start;
    // JSON allows no leading zeros; fractions and exponents are not ours to read.
    if (digits == 0 || (digits > 1 && text_[start] == '0')) return std::nullopt;
    if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) return std::nullopt;
    // Negating in unsigned arithmetic wraps 2^63 to the most negative value's bit pattern, which
    // the C++20 conversion keeps, giving INT64_MIN.
    if (negative) return JsonValue{static_cast<std::int64_t>(0 - magnitude)};
    return JsonValue{static_cast<std::int64_t>(magnitude)};
  }

  // Reads exactly four hex digits of either case; a bad digit returns none and fails the whole
  // text.
  std::optional<std::uint32_t> Hex4() {
    if (text_.size() - pos_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }

  // Encodes one code point as 1 to 4 UTF-8 bytes, e.g. U+00E9: 0xC0|(0xE9>>6) = C3, then
  // 0x80|(0xE9&0x3F) = A9.
  static void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Reads from the opening quote through the closing one, decoding escapes; an unterminated text
  // or an unknown escape returns none.
  std::optional<std::string> Text() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) return std::nullopt;
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // raw control characters are not allowed
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      switch (text_[pos_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<std::uint32_t> unit = Hex4();
          if (!unit) return std::nullopt;
          std::uint32_t code = *unit;
          if (code >= 0xD800 && code < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
            const std::size_t back = pos_;
            pos_ += 2;
            std::optional<std::uint32_t> low = Hex4();
            if (!low) return std::nullopt;
            if (*low >= 0xDC00 && *low < 0xE000) {
              code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
            } else {
              pos_ = back;  // not a pair: read the next escape on its own
            }
          }
          if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;
          AppendUtf8(out, code);
          break;
        }
        default:
          return std::nullopt;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The transparent comparator finds the key without building a string; a value of another type,
// null included, gives none from every helper.
template <typename T>
std::optional<T> Member(const JsonObject& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  return std::nullopt;
}

}  // namespace

std::optional<JsonObject> ParseFlatJsonObject(std::string_view text) { return Parser(text).Object(); }

std::optional<std::string> TextMember(const JsonObject& object, std::string_view key) {
  return Member<std::string>(object, key);
}
std::optional<std::int64_t> NumberMember(const JsonObject& object, std::string_view key) {
  return Member<std::int64_t>(object, key);
}
std::optional<bool> BoolMember(const JsonObject& object, std::string_view key) { return Member<bool>(object, key); }

}  // namespace base
