/*
 * Fetches printer texts (option texts by number, item names by index) through one port run each,
 * and turns the reply bytes up to the first zero into UTF-16. A conversion that fails leaves no
 * text and sets TEXT_CONVERSION_FAILED.
 */
#include "printerdata/text_queries.h"

#include <algorithm>
#include <string_view>

#include "platform/ansi_text.h"

namespace printerdata {
namespace {

TextResult ReadText(printer_link::PortLibrary& port, const printer_link::QueryRequest& request) {
  TextResult result;
  port.Run([&](printer_link::PortSession& session) {
    // Only the bytes within the buffer are kept, whatever length the library reports.
    const printer_link::Reply reply = session.Query(request);
    result.text = DecodePrinterText(reply.bytes);
    // If the lambda never runs, the result keeps TEXT_OK with no text, so callers tell a failed
    // conversion from an unreached printer by the code alone.
    if (!result.text) result.code = TEXT_CONVERSION_FAILED;
  });
  return result;
}

}  // namespace

std::optional<std::u16string> DecodePrinterText(std::span<const std::uint8_t> bytes) {
  // Bytes {x, y, 0, z} keep only x and y. With no zero, every byte is kept, and an empty span
  // gives an empty view.
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<std::size_t>(end - bytes.begin()));
  return platform::AnsiToUtf16(text);
}

TextResult ReadOptionText(printer_link::PortLibrary& port, std::int32_t n) {
  return ReadText(port, printer_link::QUERY_OPTION_TEXT(n));
}

TextResult ReadItemName(printer_link::PortLibrary& port, std::int32_t i) {
  return ReadText(port, printer_link::QUERY_ITEM_NAME(i));
}

}  // namespace printerdata
