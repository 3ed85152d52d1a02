// The printer's texts: whatever bytes arrive, the text handed back stops at the first zero
// byte, holds no zero itself, is never longer than the bytes it came from, and plain ASCII
// comes through unchanged. The request carries only the low 8 bits of the number asked for.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "printerdata/text_queries.h"

namespace {

void ExpectSoundText(const std::optional<std::u16string>& text, std::span<const std::uint8_t> bytes) {
  FUZZ_CHECK(text.has_value());  // the conversion replaces what it cannot map, it never gives up
  if (!text) return;
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const auto used = static_cast<std::size_t>(end - bytes.begin());
  FUZZ_CHECK(text->find(u'\0') == std::u16string::npos);
  FUZZ_CHECK(text->size() <= used);
  if (std::all_of(bytes.begin(), end, [](std::uint8_t byte) { return byte < 0x80; })) {
    FUZZ_CHECK(*text == std::u16string(bytes.begin(), end));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExpectSoundText(printerdata::DecodePrinterText({data, size}), {data, size});

  fuzz::FuzzInput input({data, size});
  // Numbers above 255 wrap in the frame; the high bits come from the first four bytes.
  const std::int32_t high = input.I32() & ~0xFF;
  fuzz::FuzzedPort fuzzed(input);
  std::vector<std::vector<std::uint8_t>> frames;
  for (const auto& [frame, answer] : fuzzed.printer.replies) frames.push_back(frame);

  for (const std::vector<std::uint8_t>& frame : frames) {
    const std::uint8_t group = frame[1];
    if (group != printer_link::GROUP_OPTION_TEXT && group != printer_link::GROUP_ITEM_NAME) continue;
    const std::int32_t number = high | frame[2];
    const bool option = group == printer_link::GROUP_OPTION_TEXT;
    fuzzed.printer.calls.clear();
    const printerdata::TextResult result =
        option ? printerdata::ReadOptionText(fuzzed.port, number) : printerdata::ReadItemName(fuzzed.port, number);
    FUZZ_CHECK(result.code == printerdata::TEXT_OK);
    if (!fuzzed.Opens()) {
      FUZZ_CHECK(!result.text);
      continue;
    }
    FUZZ_CHECK(fuzzed.printer.calls.size() == 2 && fuzzed.printer.calls[1].data == frame);
    const printer_link::QueryRequest request =
        option ? printer_link::QUERY_OPTION_TEXT(number) : printer_link::QUERY_ITEM_NAME(number);
    ExpectSoundText(result.text, fuzz::Expect(fuzzed.printer, request).kept);
  }
  FUZZ_CHECK(fuzzed.messages.count == 0);
  return 0;
}
