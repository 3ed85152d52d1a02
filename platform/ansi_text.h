// Conversion of 8-bit text in the system's ANSI code page to UTF-16. On Windows that is
// CP_ACP; elsewhere code page 936, the one the printer's Chinese texts use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// `text` holds no zero byte. Bytes that have no character become a replacement character,
// as the Windows conversion without flags does; none only when the conversion cannot run.
std::optional<std::u16string> AnsiToUtf16(std::string_view text);

}  // namespace platform
