// The whole refresh of the status page over a fuzzed printer, once or twice (the second time
// perhaps with the port refused): it asks exactly the queries it should with their own
// capacities, the library is released after every operation, the identification words are the
// reply's first bytes and zeros beyond, every box it raises is a record that really fails its
// check or a cartridge that really reached its life, the bar stays in its range, and the
// refresh button ends enabled exactly when the parameter values were read.
#include <algorithm>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "fuzz/reference_checks.h"
#include "status/status_page.h"
#include "status/toner_report.h"
#include "tests/support/recording_window_ops.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t WITH_PARAMETERS = 0x01;
constexpr std::uint8_t REFRESH_AGAIN = 0x02;
constexpr std::uint8_t REFUSE_SECOND = 0x04;

Bytes Frame(const printer_link::QueryFrame& frame) { return {frame.bytes.begin(), frame.bytes.end()}; }

void RefreshOnce(fuzz::FuzzedPort& fuzzed, printerdata::PrinterCache& cache) {
  testing_support::RecordingWindowOps window;
  fuzzed.printer.calls.clear();
  const bool hadWords = cache.statusWords.has_value();
  printer_status::RefreshStatus({fuzzed.port, window, cache});

  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  FUZZ_CHECK(fuzzed.messages.count == 0);
  FUZZ_CHECK(window.enabled[IDC_REFRESH_STATUS] == cache.pntParams.has_value());
  FUZZ_CHECK(cache.statusWordCount >= 0 && cache.statusWordCount <= 20);
  if (!cache.pntParams) {
    FUZZ_CHECK(fuzzed.printer.calls.empty() && window.messages.empty());
    return;
  }

  // The queries asked, in order, each with its own capacity.
  std::vector<printer_link::QueryRequest> expected;
  if (fuzzed.Opens()) {
    expected = {printer_link::QUERY_STATUS_WORDS, printer_link::QUERY_FIRMWARE_VERSION, printer_link::QUERY_PRINTER_ID,
                printer_link::QUERY_TONER_CHIPS};
    if (cache.chipNameBase != 0) {
      const std::uint16_t chip = static_cast<std::uint16_t>(cache.tonerChipRecords[36] | cache.tonerChipRecords[37] << 8);
      expected.push_back(printer_link::QUERY_OPTION_TEXT(static_cast<int>((static_cast<std::uint32_t>(cache.chipNameBase) + chip) & 0xFF)));
    }
  }
  std::vector<testing_support::FakeCall> queries;
  for (const auto& call : fuzzed.printer.calls) {
    if (call.entryPoint == "UsbPrinterGetCmd") queries.push_back(call);
  }
  FUZZ_CHECK(queries.size() == expected.size());
  for (std::size_t i = 0; i < std::min(queries.size(), expected.size()); ++i) {
    FUZZ_CHECK(queries[i].data == Frame(expected[i].frame));
    FUZZ_CHECK(queries[i].capacity == static_cast<std::int32_t>(expected[i].capacity));
    FUZZ_CHECK(queries[i].lengthIn == 0);
  }

  if (!cache.statusWords) {
    FUZZ_CHECK(!hadWords && window.messages.empty() && window.texts.empty());
    return;
  }

  // Identification: the reply's first bytes, zeros beyond.
  printerdata::PrinterId id{};
  if (fuzzed.Opens()) {
    const Bytes kept = fuzz::Expect(fuzzed.printer, printer_link::QUERY_PRINTER_ID).kept;
    for (std::size_t i = 0; i < std::min<std::size_t>(kept.size(), 16); ++i) id[i / 4] |= std::uint32_t{kept[i]} << (8 * (i % 4));
  }
  FUZZ_CHECK(cache.printerId == id);

  // Records: the reply's first bytes, zeros beyond; none read from a refused port.
  printerdata::TonerChipRecords records{};
  if (fuzzed.Opens()) {
    const Bytes kept = fuzz::Expect(fuzzed.printer, printer_link::QUERY_TONER_CHIPS).kept;
    std::copy_n(kept.begin(), std::min(kept.size(), records.size()), records.begin());
  }
  FUZZ_CHECK(cache.tonerChipRecords == records);

  std::vector<std::u16string> boxes;
  for (int z = 1; z <= 3; ++z) {
    const std::span<const std::uint8_t> record = std::span(records).subspan(32 * static_cast<std::size_t>(z - 1), 32);
    const std::uint16_t computed = fuzz::ReferenceChipCrc(record.first(30));
    if (computed != (record[30] | record[31] << 8)) boxes.push_back(u"@@@z:" + fuzz::Decimal(z));
  }
  const printerdata::StatusWordStore& words = *cache.statusWords;
  const fuzz::CartridgeCounters counters(words[15], words[16]);
  if (counters.NearEnd()) boxes.push_back(printer_status::TONER_LIFE_WARNING);
  FUZZ_CHECK(window.messages.size() == boxes.size());
  for (std::size_t i = 0; i < std::min(boxes.size(), window.messages.size()); ++i) {
    FUZZ_CHECK(window.messages[i].text.starts_with(boxes[i]));
  }

  const testing_support::ProgressState& bar = window.progress[IDC_TONER_LIFE];
  FUZZ_CHECK(bar.low == 0 && bar.high == counters.yield);
  if (counters.yield >= 0) FUZZ_CHECK(bar.position >= 0 && bar.position <= bar.high);
  FUZZ_CHECK(window.texts.contains(IDC_STATUS_FRAME) == fuzzed.Opens());
  FUZZ_CHECK(window.texts[IDC_STATUS_TEXT].ends_with(u"原厂硒鼓总打印页数: " + fuzz::Decimal(words[18]) + u"\r\n"));
  FUZZ_CHECK(window.visible.contains(IDC_ADDRESS_FRAME) && !window.visible[IDC_ADDRESS_FRAME]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  const std::uint8_t flags = input.U8();
  fuzz::FuzzedPort fuzzed(input);
  printerdata::PrinterCache cache;
  if (flags & WITH_PARAMETERS) cache.pntParams.emplace();

  RefreshOnce(fuzzed, cache);
  if (flags & REFRESH_AGAIN) {
    // An unplugged printer: the second refresh redraws from the words already stored.
    if (flags & REFUSE_SECOND) fuzzed.printer.openResult = 0;
    RefreshOnce(fuzzed, cache);
  }
  return 0;
}
