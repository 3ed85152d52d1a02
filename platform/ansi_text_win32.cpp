#include <windows.h>

#include "platform/ansi_text.h"

namespace platform {

std::optional<std::u16string> AnsiToUtf16(std::string_view text) {
  if (text.empty()) return std::u16string();
  const int length = static_cast<int>(text.size());
  // No flags: bytes without a character in the code page become its default character.
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(CP_ACP, 0, text.data(), length, reinterpret_cast<wchar_t*>(wide.data()), units) != units) {
    return std::nullopt;
  }
  return wide;
}

}  // namespace platform
