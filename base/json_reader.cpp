#include "base/json_reader.h"

#include <charconv>
#include <unordered_set>

namespace base {
namespace {

class Parser {
 public:
  Parser(std::string_view text, std::size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

  std::variant<JsonValue, JsonError> Document() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    JsonValue value;
    if (!Value(value, 0)) return Error();
    SkipBlanks();
    if (at_ != text_.size()) {
      Fail("unexpected text after the end of the document");
      return Error();
    }
    return value;
  }

 private:
  bool Fail(std::string message) {
    if (message_.empty()) message_ = std::move(message);
    return false;
  }

  JsonError Error() const {
    JsonError error{1, 1, message_};
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++error.line;
        error.column = 1;
      } else {
        ++error.column;
      }
    }
    return error;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }

  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("unknown word");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, std::size_t depth) {
    SkipBlanks();
    if (at_ == text_.size()) return Fail("the document ends where a value should follow");
    const char c = text_[at_];
    switch (c) {
      case '{':
        return Object(value, depth);
      case '[':
        return Array(value, depth);
      case '"':
        value.kind = JsonValue::Kind::Text;
        return Text(value.text);
      case 't':
        value.kind = JsonValue::Kind::Bool;
        value.boolean = true;
        return Literal("true");
      case 'f':
        value.kind = JsonValue::Kind::Bool;
        return Literal("false");
      case 'n':
        value.kind = JsonValue::Kind::Null;
        return Literal("null");
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return Number(value);
        return Fail("unexpected character");
    }
  }

  bool Nest(std::size_t depth) {
    if (depth >= maxDepth_) return Fail("nested too deeply");
    ++at_;
    return true;
  }

  bool Object(JsonValue& value, std::size_t depth) {
    value.kind = JsonValue::Kind::Object;
    if (!Nest(depth)) return false;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    // A set, so that an object of many keys costs no more than its length to check.
    std::unordered_set<std::string> keys;
    while (true) {
      SkipBlanks();
      if (at_ == text_.size() || text_[at_] != '"') return Fail("expected a key in quotes");
      std::string key;
      if (!Text(key)) return false;
      if (!keys.insert(key).second) return Fail("the key \"" + key + "\" appears twice");
      SkipBlanks();
      if (at_ == text_.size() || text_[at_] != ':') return Fail("expected ':' after a key");
      ++at_;
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      value.members.push_back({std::move(key), std::move(member)});
      SkipBlanks();
      if (at_ == text_.size()) return Fail("the document ends inside an object");
      if (text_[at_] == '}') {
        ++at_;
        return true;
      }
      if (text_[at_] != ',') return Fail("expected ',' or '}'");
      ++at_;
    }
  }

  bool Array(JsonValue& value, std::size_t depth) {
    value.kind = JsonValue::Kind::Array;
    if (!Nest(depth)) return false;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    while (true) {
      JsonValue item;
      if (!Value(item, depth + 1)) return false;
      value.items.push_back(std::move(item));
      SkipBlanks();
      if (at_ == text_.size()) return Fail("the document ends inside an array");
      if (text_[at_] == ']') {
        ++at_;
        return true;
      }
      if (text_[at_] != ',') return Fail("expected ',' or ']'");
      ++at_;
    }
  }

  bool Digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }

  bool Number(JsonValue& value) {
    const std::size_t start = at_;
    if (text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
      if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') return Fail("a number may not start with 0");
    } else if (!Digits()) {
      return Fail("expected digits");
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!Digits()) return Fail("expected digits after '.'");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!Digits()) return Fail("expected digits in the exponent");
    }
    value.kind = JsonValue::Kind::Number;
    value.text = std::string(text_.substr(start, at_ - start));
    return true;
  }

  std::optional<std::uint32_t> Hex4() {
    if (text_.size() - at_ < 4) return std::nullopt;
    std::uint32_t unit = 0;
    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, unit, 16);
    if (error != std::errc() || end != text_.data() + at_ + 4) return std::nullopt;
    at_ += 4;
    return unit;
  }

  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Escape(std::string& out) {
    if (at_ == text_.size()) return Fail("the document ends inside a text");
    const char c = text_[at_++];
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return Fail("unknown escape");
    }
    const auto unit = Hex4();
    if (!unit) return Fail("expected four hex digits after \\u");
    std::uint32_t code = *unit;
    if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a lone low surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (text_.substr(at_, 2) != "\\u") return Fail("a high surrogate without its low half");
      at_ += 2;
      const auto low = Hex4();
      if (!low || *low < 0xDC00 || *low > 0xDFFF) return Fail("a high surrogate without its low half");
      code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }

  // One UTF-8 sequence, checked: no overlong forms, no surrogates, nothing past U+10FFFF.
  bool Utf8Sequence(std::string& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[at_ + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return Fail("not UTF-8");
    }
    if (text_.size() - at_ < length) return Fail("not UTF-8");
    for (std::size_t i = 1; i < length; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return Fail("not UTF-8");
      code = (code << 6) | (byte(i) & 0x3F);
    }
    static constexpr std::uint32_t LOWEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < LOWEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return Fail("not UTF-8");
    out.append(text_.substr(at_, length));
    at_ += length;
    return true;
  }

  bool Text(std::string& out) {
    ++at_;  // the opening quote
    while (true) {
      if (at_ == text_.size()) return Fail("the document ends inside a text");
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return Fail("a control character inside a text");
      if (c == '\\') {
        ++at_;
        if (!Escape(out)) return false;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        ++at_;
      } else if (!Utf8Sequence(out)) {
        return false;
      }
    }
  }

  std::string_view text_;
  std::size_t maxDepth_;
  std::size_t at_ = 0;
  std::string message_;
};

}  // namespace

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::optional<std::int64_t> JsonValue::Integer() const {
  if (kind != Kind::Number || text.find_first_of(".eE") != std::string::npos) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::variant<JsonValue, JsonError> ParseJson(std::string_view text, std::size_t maxDepth) {
  return Parser(text, maxDepth).Document();
}

}  // namespace base
