// A printer whose every answer comes from the fuzz input, served through the same fake port
// library the unit tests use, so the program's own request code sees whatever a broken
// library or printer could hand it.
//
// Input: the OpenUSBPort result, then answers until the input ends, each
//   group, number      the query frame 17 <group> <number> it answers
//   result             what UsbPrinterGetCmd returns
//   mode               bit 0: a reported length follows; bit 1: the library leaves the length unset
//   [reported]         32-bit reported length, whatever the bytes delivered
//   size, bytes        16-bit count and the reply bytes (cut at the caller's capacity)
// A later answer for the same frame replaces an earlier one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/message_counter.h"
#include "link/frames.h"
#include "link/port_library.h"
#include "tests/support/fake_port_library.h"

namespace fuzz {

struct Answer {
  printer_link::QueryFrame frame;
  std::uint8_t result = 1;
  std::optional<std::uint32_t> reportedLength;
  std::vector<std::uint8_t> bytes;
};

inline constexpr std::uint8_t REPORTS_LENGTH = 0x01;
inline constexpr std::uint8_t LEAVES_LENGTH_UNSET = 0x02;

// The queries of group 0, with their capacities.
inline constexpr std::array<printer_link::QueryRequest, 7> FIXED_QUERIES{
    printer_link::QUERY_FIRMWARE_VERSION, printer_link::QUERY_EDS_TABLE,     printer_link::QUERY_PNT_PARAMS,
    printer_link::QUERY_EDS_BLOB,         printer_link::QUERY_STATUS_WORDS,  printer_link::QUERY_TONER_CHIPS,
    printer_link::QUERY_PRINTER_ID};

// Writes answers in the layout above; the seed corpora are made with it.
inline void AppendAnswer(std::vector<std::uint8_t>& out, const Answer& answer) {
  out.push_back(answer.frame.bytes[1]);
  out.push_back(answer.frame.bytes[2]);
  out.push_back(answer.result);
  out.push_back(answer.reportedLength ? REPORTS_LENGTH : 0);
  auto put = [&out](std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  if (answer.reportedLength) put(*answer.reportedLength, 4);
  const std::size_t size = std::min<std::size_t>(answer.bytes.size(), 0xFFFF);
  put(size, 2);
  out.insert(out.end(), answer.bytes.begin(), answer.bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

inline void LoadFuzzedPrinter(FuzzInput& input, testing_support::FakePrinter& printer) {
  printer.openResult = input.U8();
  while (!input.Empty()) {
    const std::uint8_t group = input.U8();
    const std::uint8_t number = input.U8();
    testing_support::FakeReply reply;
    reply.result = input.U8();
    const std::uint8_t mode = input.U8();
    if (mode & REPORTS_LENGTH) reply.reportedLength = input.U32();
    // One broken library never sets the length at all; the fake models that for every frame.
    if (mode & LEAVES_LENGTH_UNSET) printer.leavesLengthUnset = true;
    reply.bytes = input.Chunk();
    printer.replies[{printer_link::QUERY_MARK, group, number}] = std::move(reply);
  }
}

// What the program must be handed for a request: the length the library reported and the
// bytes within the buffer, as far as the library delivered them (zero fill beyond).
struct ExpectedReply {
  std::uint8_t result = 0;
  std::uint32_t reported = 0;
  std::vector<std::uint8_t> kept;
};

inline ExpectedReply Expect(const testing_support::FakePrinter& printer, const printer_link::QueryRequest& request) {
  ExpectedReply expected;
  const auto found = printer.replies.find({request.frame.bytes.begin(), request.frame.bytes.end()});
  if (found == printer.replies.end()) return expected;  // unknown frames answer nothing
  const testing_support::FakeReply& answer = found->second;
  expected.result = answer.result;
  const std::size_t delivered = std::min<std::size_t>(answer.bytes.size(), request.capacity);
  if (!printer.leavesLengthUnset) {
    expected.reported = answer.reportedLength.value_or(static_cast<std::uint32_t>(delivered));
  }
  expected.kept.assign(std::min<std::size_t>(expected.reported, request.capacity), 0);
  std::copy_n(answer.bytes.begin(), std::min(delivered, expected.kept.size()), expected.kept.begin());
  return expected;
}

// The fuzzed printer behind the program's own port library, with what it told a person.
struct FuzzedPort {
  explicit FuzzedPort(FuzzInput& input) { LoadFuzzedPrinter(input, printer); }
  bool Opens() const { return printer.openResult == 1; }

  testing_support::FakePrinter printer;
  MessageCounter messages;
  printer_link::PortLibrary port{printer.Loader(), messages};
};

}  // namespace fuzz
