// Texts the printer sends in the ANSI code page, handed back as UTF-16.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "link/port_library.h"

namespace printerdata {

inline constexpr std::uint8_t TEXT_OK = 0;
inline constexpr std::uint8_t TEXT_CONVERSION_FAILED = 3;

struct TextResult {
  std::uint8_t code = TEXT_OK;
  std::optional<std::u16string> text;  // none when the library is missing, the port refused, or conversion failed
};

// The text is the bytes up to the first zero, or all of them; none when conversion fails.
std::optional<std::u16string> DecodePrinterText(std::span<const std::uint8_t> bytes);

TextResult ReadOptionText(printer_link::PortLibrary& port, std::int32_t n);
TextResult ReadItemName(printer_link::PortLibrary& port, std::int32_t i);

}  // namespace printerdata
