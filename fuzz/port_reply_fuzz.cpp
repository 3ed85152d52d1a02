// The link's query path: whatever a library reports as the reply length, what reaches the
// program is exactly the bytes the library delivered within the buffer, never more, and the
// library is released after every operation.
#include <algorithm>
#include <optional>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "fuzz/message_counter.h"
#include "link/port_library.h"

namespace {

using printer_link::QueryRequest;

std::optional<QueryRequest> RequestFor(const std::vector<std::uint8_t>& frame) {
  switch (frame[1]) {
    case printer_link::GROUP_OPTION_TEXT:
      return printer_link::QUERY_OPTION_TEXT(frame[2]);
    case printer_link::GROUP_ROW_LIST:
      return printer_link::QUERY_ROW_LIST(frame[2]);
    case printer_link::GROUP_ITEM_NAME:
      return printer_link::QUERY_ITEM_NAME(frame[2]);
    default:
      for (const QueryRequest& fixed : fuzz::FIXED_QUERIES) {
        if (fixed.frame.bytes[1] == frame[1] && fixed.frame.bytes[2] == frame[2]) return fixed;
      }
      return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  testing_support::FakePrinter printer;
  fuzz::LoadFuzzedPrinter(input, printer);
  fuzz::MessageCounter messages;
  printer_link::PortLibrary port(printer.Loader(), messages);

  for (const auto& [frame, answer] : printer.replies) {
    const std::optional<QueryRequest> request = RequestFor(frame);
    if (!request) continue;
    const printer_link::QueryOutcome outcome = port.Query(*request);
    FUZZ_CHECK((outcome.state == printer_link::PortState::Open) == (printer.openResult == 1));
    if (outcome.state != printer_link::PortState::Open) continue;

    const std::size_t delivered = std::min<std::size_t>(answer.bytes.size(), request->capacity);
    const std::uint32_t reported =
        printer.leavesLengthUnset ? 0 : answer.reportedLength.value_or(static_cast<std::uint32_t>(delivered));
    FUZZ_CHECK(outcome.reply.result == answer.result);
    FUZZ_CHECK(outcome.reply.reportedLength == reported);
    FUZZ_CHECK(outcome.reply.bytes.size() == std::min<std::size_t>(reported, request->capacity));
    // Bytes the library claims but never wrote read as the buffer's zero fill.
    for (std::size_t i = 0; i < outcome.reply.bytes.size(); ++i) {
      FUZZ_CHECK(outcome.reply.bytes[i] == (i < delivered ? answer.bytes[i] : 0));
    }
  }
  FUZZ_CHECK(printer.loads == printer.releases);
  FUZZ_CHECK(messages.count == 0);
  return 0;
}
