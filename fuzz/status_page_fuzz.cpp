// The whole status refresh over a fuzzed printer, once or twice (the second time perhaps with
// the port refused): it asks exactly the queries it should with their own capacities, the
// library is released after every operation, the three parts arrive in order, the
// identification words are the reply's first bytes and zeros beyond, every prompt it tells is a
// record that really fails its check or a cartridge that really reached its life, the bar stays
// in its range, the sensors follow word 0, and refreshing is left available exactly when the
// parameter values were read. A second refresh from the button that finds the port refused
// stops at the status query and changes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "fuzz/reference_checks.h"
#include "status/status_page.h"
#include "status/toner_report.h"
#include "tests/support/recording_prompts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using printer_status::RefreshOutcome;

constexpr std::uint8_t WITH_PARAMETERS = 0x01;
constexpr std::uint8_t REFRESH_AGAIN = 0x02;
constexpr std::uint8_t REFUSE_SECOND = 0x04;
constexpr std::uint8_t BUTTON_SECOND = 0x08;  // the second refresh is the refresh button's

Bytes Frame(const printer_link::QueryFrame& frame) { return {frame.bytes.begin(), frame.bytes.end()}; }

void RefreshOnce(fuzz::FuzzedPort& fuzzed, printerdata::PrinterCache& cache, printer_status::RefreshRequest request) {
  testing_support::RecordingStatusFace face;
  fuzz::MessageCounter& told = fuzzed.messages;
  told.count = 0;
  told.texts.clear();
  told.available.clear();
  fuzzed.printer.calls.clear();
  const bool hadWords = cache.statusWords.has_value();
  const printerdata::PrinterCache before = cache;
  const RefreshOutcome outcome = printer_status::RefreshStatus({fuzzed.port, cache}, face, request);

  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  const auto refresh = told.available.find(prompts::Command::RefreshStatus);
  FUZZ_CHECK(refresh != told.available.end() && refresh->second == cache.pntParams.has_value());
  FUZZ_CHECK(cache.statusWordCount >= 0 &&
             cache.statusWordCount <= static_cast<std::int32_t>(printerdata::STATUS_WORD_CAPACITY));
  if (!cache.pntParams) {
    FUZZ_CHECK(outcome == RefreshOutcome::NeverStarted);
    FUZZ_CHECK(fuzzed.printer.calls.empty() && told.count == 0 && face.parts.empty());
    return;
  }
  if (request == printer_status::RefreshRequest::Button && !fuzzed.Opens()) {
    // The button's refresh stops at the refused status query: nothing drawn or changed, one box.
    FUZZ_CHECK(outcome == RefreshOutcome::Unreachable && face.parts.empty());
    FUZZ_CHECK(fuzzed.printer.EntryPointsCalled() == std::vector<std::string>{"OpenUSBPort"});
    FUZZ_CHECK(told.texts == std::vector<std::u16string>{printer_status::STATUS_NOT_UPDATED_MESSAGE});
    FUZZ_CHECK(cache.statusWords == before.statusWords && cache.statusWordCount == before.statusWordCount);
    FUZZ_CHECK(cache.printerId == before.printerId && cache.tonerChipRecords == before.tonerChipRecords);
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
    FUZZ_CHECK(!hadWords && outcome == RefreshOutcome::NothingToShow && told.count == 0 && face.parts.empty());
    return;
  }
  FUZZ_CHECK(outcome == RefreshOutcome::Drawn);
  FUZZ_CHECK(face.parts == (std::vector<std::string>{"DrawStatusReport", "DrawTonerReport", "DrawSensorPanel"}));
  const printer_status::StatusView& view = face.collected.view;
  const printerdata::StatusWordStore& words = *cache.statusWords;

  // Identification: the reply's first bytes, zeros beyond.
  printerdata::PrinterId id{};
  if (fuzzed.Opens()) {
    const Bytes kept = fuzz::Expect(fuzzed.printer, printer_link::QUERY_PRINTER_ID).kept;
    for (std::size_t i = 0; i < std::min<std::size_t>(kept.size(), 16); ++i) id[i / 4] |= std::uint32_t{kept[i]} << (8 * (i % 4));
  }
  FUZZ_CHECK(cache.printerId == id && view.report.id == id);

  // Records: the reply's first bytes, zeros beyond; none read from a refused port.
  printerdata::TonerChipRecords records{};
  if (fuzzed.Opens()) {
    const Bytes kept = fuzz::Expect(fuzzed.printer, printer_link::QUERY_TONER_CHIPS).kept;
    std::copy_n(kept.begin(), std::min(kept.size(), records.size()), records.begin());
  }
  FUZZ_CHECK(cache.tonerChipRecords == records);

  std::vector<std::u16string> owed;  // what the person must be told, each by its start
  for (int z = 1; z <= 3; ++z) {
    const std::span<const std::uint8_t> record = std::span(records).subspan(32 * static_cast<std::size_t>(z - 1), 32);
    const bool passed = fuzz::ReferenceChipCrc(record.first(30)) == (record[30] | record[31] << 8);
    FUZZ_CHECK(view.toner.chipChecks[static_cast<std::size_t>(z - 1)].Passed() == passed);
    if (!passed) owed.push_back(u"@@@z:" + fuzz::Decimal(z));
  }
  const fuzz::CartridgeCounters counters(words[15], words[16]);
  if (counters.NearEnd()) owed.push_back(printer_status::TONER_LIFE_WARNING);
  FUZZ_CHECK(told.texts.size() == owed.size());
  for (std::size_t i = 0; i < std::min(owed.size(), told.texts.size()); ++i) {
    FUZZ_CHECK(told.texts[i].starts_with(owed[i]));
  }

  FUZZ_CHECK(view.toner.barMaximum == counters.yield);
  if (counters.yield >= 0) FUZZ_CHECK(view.toner.barPosition >= 0 && view.toner.barPosition <= view.toner.barMaximum);
  FUZZ_CHECK(view.report.firmwareCaption.has_value() == fuzzed.Opens());
  FUZZ_CHECK(view.report.words == words && view.report.wordCount == cache.statusWordCount);
  FUZZ_CHECK(view.report.totalPages == words[17] && view.report.genuinePages == words[18]);
  FUZZ_CHECK(view.report.statusText.ends_with(u"原厂硒鼓总打印页数: " + fuzz::Decimal(words[18]) + u"\r\n"));
  FUZZ_CHECK(view.report.faultBits == (cache.statusWordCount >= 3 ? static_cast<std::uint32_t>(words[2]) : 0u));
  for (const printer_status::FaultView& fault : view.report.faults) {
    FUZZ_CHECK(fault.bit >= 0 && fault.bit < 32 && (view.report.faultBits >> fault.bit & 1u) != 0);
  }
  for (std::size_t i = 0; i < view.sensors.size(); ++i) {
    FUZZ_CHECK(view.sensors[i].set == ((static_cast<std::uint32_t>(words[0]) >> (12 + i) & 1u) != 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  const std::uint8_t flags = input.U8();
  fuzz::FuzzedPort fuzzed(input);
  printerdata::PrinterCache cache;
  if (flags & WITH_PARAMETERS) cache.pntParams.emplace();

  RefreshOnce(fuzzed, cache, printer_status::RefreshRequest::FirstRefresh);
  if (flags & REFRESH_AGAIN) {
    // An unplugged printer: start-up's kind of refresh redraws from the words already stored,
    // the button's stops.
    if (flags & REFUSE_SECOND) fuzzed.printer.openResult = 0;
    RefreshOnce(fuzzed, cache,
                (flags & BUTTON_SECOND) ? printer_status::RefreshRequest::Button : printer_status::RefreshRequest::FirstRefresh);
  }
  return 0;
}
