/*
 * Checks how a printer's port traffic is recorded and turned into text. RecordPrinter runs the
 * tool against a fake printer and keeps each port call: its kind, result, frame, capacity,
 * reported length and reply. ScenarioText turns such a recording into key = value lines, writing
 * only values that change. Redact rewrites identifying reply bytes while keeping each chip
 * record's check outcome. RecordToFile writes no file when nothing could be read, and UtcTimeText
 * formats times.
 */
#include "tools/printer_status/recording.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "status/toner_report.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/small_printer.h"
#include "tests/support/toner_records.h"

namespace {

using printer_tool::PortCall;
using testing_support::Bytes;
using Kind = PortCall::Kind;

// Fields follow PortCall's order: kind, result, frame, capacity, reported length, reply. A result
// of 1 is what an answered query gives in these tests.
PortCall Query(const printer_link::QueryRequest& request, Bytes reply, std::uint32_t length, std::uint8_t result = 1) {
  return {Kind::Query, result, testing_support::FrameBytes(request), request.capacity, length, std::move(reply)};
}

// Splits on '\n' and drops empty lines and, unless asked, lines starting with '#'. After the last
// '\n', end is npos, so substr takes the rest and start jumps to the end.
std::vector<std::string> Lines(const std::string& text, bool withComments = false) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && (withComments || line[0] != '#')) lines.push_back(line);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST(toolsRecording, KeepsEveryCallAsTheProgramSawItAndOnlyWhatItKeeps) {
  testing_support::FakePrinter printer;
  testing_support::AnswerAsSmallPrinter(printer);
  // A length far above the buffer: only the buffer's 80 bytes are kept.
  printer.Answer(printer_link::QUERY_STATUS_WORDS, Bytes(100, 7), 4000000000U);
  // A result of 0 must be recorded as 0, with its reply kept.
  printer.Answer(printer_link::QUERY_FIRMWARE_VERSION, {'V', 0}, 2, 0);
  testing_support::RecordingPrompts prompts;
  const printer_tool::Recording recording = printer_tool::RecordPrinter(printer.Loader(), prompts);
  ASSERT_EQ(recording.unreachable, "");
  // The library is released as many times as it was loaded.
  EXPECT_EQ(printer.loads, printer.releases);

  // One recorded call per call the fake saw, in the same order, so frames can be compared by
  // index.
  ASSERT_EQ(recording.calls.size(), printer.calls.size());
  int statusQueries = 0;
  for (std::size_t i = 0; i < recording.calls.size(); ++i) {
    const PortCall& call = recording.calls[i];
    EXPECT_EQ(call.frame, printer.calls[i].data) << i;
    if (call.frame == testing_support::FrameBytes(printer_link::QUERY_STATUS_WORDS)) {
      ++statusQueries;
      // The reported length is kept as the library gave it, even though only 80 reply bytes are.
      EXPECT_EQ(call.reportedLength, 4000000000U);
      EXPECT_EQ(call.reply, Bytes(80, 7));
    }
    if (call.frame == testing_support::FrameBytes(printer_link::QUERY_FIRMWARE_VERSION)) {
      EXPECT_EQ(call.result, 0);
      EXPECT_EQ(call.reply, (Bytes{'V', 0}));
    }
  }
  // Start-up's refresh and one more.
  EXPECT_EQ(statusQueries, 2);
  EXPECT_EQ(recording.rowCount, 1U);
  // Nothing written; the one command is the parameter-read start.
  for (const PortCall& call : recording.calls) {
    EXPECT_NE(call.kind, Kind::Write);
    if (call.kind == Kind::Control) {
      EXPECT_EQ(call.frame, Bytes(printer_link::CTRL_PARAM_READ_START.begin(), printer_link::CTRL_PARAM_READ_START.end()));
    }
  }
}

TEST(toolsRecording, ScenarioNumbersOnlyTheAnswersThatChange) {
  printer_tool::Recording recording;
  const Bytes a(80, 1), b(80, 2);
  // Opens answer 2, 1, 1, 1, 0, 0, so only the first value and the changes at the 2nd and 5th
  // opens are written. The status query's reply changes at its 3rd call, where a reported 600 also
  // differs from the 80 bytes delivered. Lengths that match the reply size and results of 1 are
  // not written.
  recording.calls = {
      {Kind::Open, 2, {}, 0, 0, {}},
      {Kind::Open, 1, {}, 0, 0, {}},
      Query(printer_link::QUERY_STATUS_WORDS, a, 80),
      {Kind::Open, 1, {}, 0, 0, {}},
      Query(printer_link::QUERY_OPTION_TEXT(5), {}, 0, 0),
      {Kind::Open, 1, {}, 0, 0, {}},
      Query(printer_link::QUERY_STATUS_WORDS, a, 80),
      {Kind::Open, 0, {}, 0, 0, {}},
      Query(printer_link::QUERY_STATUS_WORDS, b, 600),
      {Kind::Open, 0, {}, 0, 0, {}},
      Query(printer_link::QUERY_STATUS_WORDS, b, 600),
  };
  // The header fields are the program's version, the time and a flag; version and time appear in a
  // '#' line.
  const std::string text = printer_tool::ScenarioText(recording, {"9.9", "2026-01-02T03:04:05Z", false});
  const std::string hexA = testing_support::Hex(a), hexB = testing_support::Hex(b);
  EXPECT_EQ(Lines(text), (std::vector<std::string>{
                             "builtin = 0",
                             "open = 2",
                             "open @2 = 1",
                             "open @5 = 0",
                             "reply 17 00 04 = " + hexA,
                             "reply 17 00 04 @3 = " + hexB,
                             "length 17 00 04 @3 = 600",
                             "reply 17 01 05 =",
                             "result 17 01 05 = 0",
                         }));
  EXPECT_NE(text.find("# A recording of a printer by printer-status 9.9, 2026-01-02T03:04:05Z:"), std::string::npos);
  // Each query gets a '#' line naming it.
  EXPECT_NE(text.find("# option text 5\n"), std::string::npos);
}


TEST(toolsRecording, RedactionReplacesEveryIdentifyingByteAndKeepsEachCheck) {
  Bytes sealed(96, 0);
  for (std::size_t i = 0; i < 30; ++i) sealed[i] = static_cast<std::uint8_t>('A' + i);
  // Puts the check values over the records, so the first record starts out passing.
  testing_support::SealTonerRecords(sealed);
  Bytes failing = sealed;
  // Byte 31 is the high byte of record 1's stored value, so this copy fails its check.
  failing[31] ^= 0x5A;
  // Short replies cover a record cut before its check value, data only with no check value, and
  // one whole record of zeros.
  const Bytes cases[] = {sealed, failing, Bytes(sealed.begin(), sealed.begin() + 12), Bytes(30, 'Z'), Bytes(32, 0)};
  for (const Bytes& records : cases) {
    std::vector<PortCall> calls{Query(printer_link::QUERY_PRINTER_ID, {1, 0, 0, 0, 0xAB, 0, 0, 0, 0x11, 0x11, 0x11, 0x11, 18, 0, 0, 0}, 16),
                                Query(printer_link::QUERY_TONER_CHIPS, records, static_cast<std::uint32_t>(records.size()))};
    const std::vector<PortCall> before = calls;
    printer_tool::Redact(calls);
    const auto check = [](const Bytes& reply) {
      printerdata::TonerChipRecords all{};
      // Shorter replies are padded with zeros to the full record size before checking.
      std::copy_n(reply.begin(), std::min(reply.size(), all.size()), all.begin());
      return *printer_status::CheckChipRecord(all, 1);
    };
    const std::string name = testing_support::Hex(records).substr(0, 20) + " size " + std::to_string(records.size());
    ASSERT_EQ(calls[0].reply.size(), 16U);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NE(calls[0].reply[i], before[0].reply[i]) << "identification byte " << i;
    const Bytes& after = calls[1].reply;
    ASSERT_EQ(after.size(), records.size()) << name;
    // Every data byte of record 1 that is present must change.
    for (std::size_t i = 0; i < std::min<std::size_t>(30, records.size()); ++i) EXPECT_NE(after[i], records[i]) << name << " byte " << i;
    // Bytes from offset 32 on must be left as they were.
    EXPECT_TRUE(std::equal(after.begin() + std::min<std::ptrdiff_t>(32, static_cast<std::ptrdiff_t>(after.size())), after.end(),
                           records.begin() + std::min<std::ptrdiff_t>(32, static_cast<std::ptrdiff_t>(records.size()))))
        << name << ": records 2 and 3 are the report's";
    const printer_status::ChipRecordCheck old = check(records), now = check(after);
    EXPECT_EQ(now.Passed(), old.Passed()) << name;
    if (records.size() >= 32) {
      // With the stored value present, the difference between computed and stored is kept bit for
      // bit, so a failing record fails by the same bits.
      EXPECT_EQ(now.computed ^ now.stored, old.computed ^ old.stored) << name;
    }
  }
  // The same reply twice gets the same stand-ins.
  std::vector<PortCall> twice{Query(printer_link::QUERY_TONER_CHIPS, sealed, 96), Query(printer_link::QUERY_TONER_CHIPS, sealed, 96)};
  printer_tool::Redact(twice);
  EXPECT_EQ(twice[0].reply, twice[1].reply);
}

TEST(toolsRecording, NoPrinterWritesNoFile) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tools_recording_no_printer.txt";
  // Removes any earlier copy so that exists() below can only see a file written by this test.
  std::filesystem::remove(file);
  const printer_tool::RecordingHeader header{"1", "now", false};
  {
    testing_support::FakePrinter absent;
    absent.present = false;
    testing_support::RecordingPrompts prompts;
    // A missing library gives EXIT_UNKNOWN.
    EXPECT_EQ(printer_tool::RecordToFile(absent.Loader(), prompts, file.string(), header).code, printer_tool::EXIT_UNKNOWN);
  }
  {
    testing_support::FakePrinter refusing;
    testing_support::AnswerAsSmallPrinter(refusing);
    refusing.openResult = 0;
    testing_support::RecordingPrompts prompts;
    const printer_tool::RecordOutcome outcome = printer_tool::RecordToFile(refusing.Loader(), prompts, file.string(), header);
    EXPECT_EQ(outcome.code, printer_tool::EXIT_UNKNOWN);
    // A refused port gives EXIT_UNKNOWN too, and the message says nothing was recorded.
    EXPECT_NE(outcome.message.find("nothing was recorded"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(toolsRecording, TimesAreUtcInIsoForm) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01T00:00:00Z"}, {951782400, "2000-02-29T00:00:00Z"}, {1797104208, "2026-12-12T19:36:48Z"}};
  // Seconds since the Unix epoch become ISO 8601 in UTC with a trailing Z; the cases include the
  // epoch itself and a leap day.
  for (const auto& [seconds, text] : cases) EXPECT_EQ(printer_tool::UtcTimeText(seconds), text);
}

}  // namespace
