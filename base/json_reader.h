// Reads one flat JSON object: keys with texts, integers, booleans or null, no nesting. Enough
// for files the program writes itself a document a line, and strict, so a damaged line is told
// apart from a sound one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace base {

using JsonValue = std::variant<std::nullptr_t, bool, std::int64_t, std::string>;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

// None unless `text` is exactly one such object, blanks around it allowed. Texts come back as
// UTF-8 (escapes decoded; a lone surrogate becomes U+FFFD); a key given twice keeps its last
// value, as most readers do.
std::optional<JsonObject> ParseFlatJsonObject(std::string_view text);

// The member as that type, or none when it is missing or of another type.
std::optional<std::string> TextMember(const JsonObject& object, std::string_view key);
std::optional<std::int64_t> NumberMember(const JsonObject& object, std::string_view key);
std::optional<bool> BoolMember(const JsonObject& object, std::string_view key);

}  // namespace base
