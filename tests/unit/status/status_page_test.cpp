/*
 * Drives the status page through RefreshStatus and the ShowStatusReport, ShowTonerReport and
 * UpdateSensorPanel steps against a fake printer. The refresh command is made unavailable while it
 * runs. Each query opens the port, and each part is handed to the face once its own queries are
 * answered: the report after status, firmware and identification, the toner report after the chip
 * records and name, then the sensors. The tests also cover fault decoding, short replies, failed
 * chip checks, outcomes across refreshes sharing one printer and cache, and cached data surviving
 * a failed button refresh.
 */
#include "status/status_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/frames.h"
#include "status/toner_report.h"
#include "tests/support/bytes.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/status_printer.h"
#include "tests/support/toner_records.h"

namespace printer_status {
namespace {

using testing_support::Bytes;
using testing_support::PutWord;
using testing_support::Utf8;
using Strings = std::vector<std::string>;

class StatusPageTest : public testing::Test {
 protected:
  // The fake printer, the prompts and the face all append to the one log, so its order shows how
  // library calls, prompts and drawn parts interleave. Parameter values are stored because a
  // refresh without them never starts.
  StatusPageTest() {
    printer.log = &log;
    cache.pntParams.emplace(std::vector<std::int32_t>{1, 2});
    testing_support::AnswerStatusRefresh(printer);
  }

  // Built anew for each call, referring to the fixture's port and cache.
  StatusContext Context() { return {port, cache}; }

  // The library's entry points, the prompts and the parts handed to the face, as they came.
  Strings log;
  // Declaration order matters: prompts needs printer and log, and port needs printer and prompts.
  testing_support::FakePrinter printer;
  testing_support::RecordingPrompts prompts{&printer, &log};
  printer_link::PortLibrary port{printer.Loader(), prompts};
  printerdata::PrinterCache cache;
  testing_support::RecordingStatusFace face{&log};
};

TEST_F(StatusPageTest, EachPartIsHandedOnAsSoonAsItsQueriesAreDone) {
  EXPECT_EQ(RefreshStatus(Context(), face, RefreshRequest::Button), RefreshOutcome::Drawn);

  // Five open-and-query pairs, each part drawn right after its last query, with the command
  // disabled first and enabled again last.
  const Strings expected{
      "CommandAvailable RefreshStatus 0",
      "OpenUSBPort", "UsbPrinterGetCmd",  // status words
      "OpenUSBPort", "UsbPrinterGetCmd",  // firmware version
      "OpenUSBPort", "UsbPrinterGetCmd",  // identification
      "DrawStatusReport",
      "OpenUSBPort", "UsbPrinterGetCmd",  // toner chip records
      "OpenUSBPort", "UsbPrinterGetCmd",  // the chip's name
      "DrawTonerReport",
      "DrawSensorPanel",
      "CommandAvailable RefreshStatus 1",
  };
  EXPECT_EQ(log, expected);

  const StatusView& view = face.collected.view;
  EXPECT_EQ(view.report.firmwareCaption, u"打印机固件版本:V1.08 b35");
  EXPECT_EQ(view.report.wordCount, 20);
  EXPECT_EQ(view.report.words, *cache.statusWords);
  EXPECT_EQ(view.report.id, (printerdata::PrinterId{1, 171, 0, 18}));
  EXPECT_EQ(view.report.totalPages, 12873);
  EXPECT_EQ(view.report.genuinePages, 11420);
  EXPECT_EQ(view.report.faultBits, 0u);
  EXPECT_TRUE(view.report.faults.empty());

  EXPECT_EQ(view.toner.counters.cartridgeYield, 3000);
  EXPECT_EQ(view.toner.counters.printedA4, 1000);
  EXPECT_EQ(view.toner.counters.printedA5, 501);
  EXPECT_EQ(view.toner.pagesLeft, 1750);
  EXPECT_EQ(view.toner.label, u"VT-210H");
  for (const ChipRecordCheck& check : view.toner.chipChecks) EXPECT_TRUE(check.Passed());

  // Word 0 is 0x6000: paper at the feed and the first exit.
  ASSERT_EQ(view.sensors.size(), 4u);
  EXPECT_FALSE(view.sensors[0].set);
  EXPECT_TRUE(view.sensors[1].set);
  EXPECT_TRUE(view.sensors[2].set);
  EXPECT_FALSE(view.sensors[3].set);
  EXPECT_EQ(view.sensors[1].text, u"有纸");
}

TEST_F(StatusPageTest, FaultsAreTheSetBitsWithAMessageAndOnlyWhileTheReplyReachesWord2) {
  // Word 2 is 0xC002, so bits 1, 14 and 15 are set, but only bits 1 and 15 have a message. Words
  // 10 to 13 hold 1 to 4, and each fault's text ends with them as "1,2,3,4".
  Bytes reply = testing_support::StatusReply(0, 3000u << 16, 0, 0);
  PutWord(reply, 4 * 2, 0xC002);  // bit 14 has no message
  for (std::uint32_t i = 0; i < 4; ++i) PutWord(reply, 4 * (10 + i), i + 1);
  printer.Answer(printer_link::QUERY_STATUS_WORDS, reply);
  RefreshStatus(Context(), face, RefreshRequest::FirstRefresh);

  const StatusReportView& report = face.collected.view.report;
  EXPECT_EQ(report.faultBits, 0xC002u);
  EXPECT_EQ(report.faults,
            (std::vector<FaultView>{
                {1, u"打印机内部卡纸，或者纸张大小与打印机驱动设置不一致.\r\n1,2,3,4\r\n"},
                {15, u"纸张大小与打印机驱动设置不一致，或者打印机内部卡纸.\r\n1,2,3,4\r\n"},
            }));

  // A later reply of two words leaves word 2 stored but no longer reported.
  printer.Answer(printer_link::QUERY_STATUS_WORDS, Bytes(8, 0));
  // The 8-byte reply holds two words. The stored word 2 keeps 0xC002, but since the reply no
  // longer reaches it, no fault bits are reported.
  RefreshStatus(Context(), face, RefreshRequest::Button);
  EXPECT_EQ(face.collected.view.report.wordCount, 2);
  EXPECT_EQ(face.collected.view.report.words[2], 0xC002);
  EXPECT_EQ(face.collected.view.report.faultBits, 0u);
  EXPECT_TRUE(face.collected.view.report.faults.empty());
}

TEST_F(StatusPageTest, ShortIdentificationReplyLeavesTheOtherWordsZero) {
  // The five bytes give word 0 a full 1 and word 1 the single byte 0xAB. Words 2 and 3 become 0
  // rather than keeping the old 9s. Status words are stored so the report has something to show.
  cache.printerId = {9, 9, 9, 9};
  cache.statusWords.emplace();
  printer.Answer(printer_link::QUERY_PRINTER_ID, Bytes{0x01, 0x00, 0x00, 0x00, 0xAB});
  const std::optional<StatusReportView> report = ShowStatusReport(Context());
  ASSERT_TRUE(report);
  EXPECT_EQ(cache.printerId, (printerdata::PrinterId{1, 0xAB, 0, 0}));
  EXPECT_EQ(report->id, cache.printerId);
}

TEST_F(StatusPageTest, FailedChipChecksAreToldWhileLoadedThenTheLifeWarning) {
  // Chip records 1 and 3 fail their checks. Each failure is told with its 1-based number and
  // "(loaded)", then the life warning follows, and no pages are left.
  testing_support::AnswerSpoiledChipsOfAWornCartridge(printer, cache);

  const std::optional<TonerView> toner = ShowTonerReport(Context());

  ASSERT_TRUE(toner);
  EXPECT_FALSE(toner->chipChecks[0].Passed());
  EXPECT_TRUE(toner->chipChecks[1].Passed());
  EXPECT_FALSE(toner->chipChecks[2].Passed());
  const Strings expected{
      "ChipRecordDiagnostic " + Utf8(ChipCheckMessage(1, toner->chipChecks[0])) + " (loaded)",
      "ChipRecordDiagnostic " + Utf8(ChipCheckMessage(3, toner->chipChecks[2])) + " (loaded)",
      "TonerLifeWarning " + Utf8(TONER_LIFE_WARNING),
  };
  EXPECT_EQ(prompts.entries, expected);
  EXPECT_TRUE(toner->lifeWarning);
  EXPECT_EQ(toner->pagesLeft, 0);
}

TEST_F(StatusPageTest, OutcomeSaysWhatTheRefreshCouldShow) {
  // Nothing to show before any status query was answered, and nothing asked for it.
  EXPECT_FALSE(ShowStatusReport(Context()));
  EXPECT_FALSE(ShowTonerReport(Context()));
  EXPECT_FALSE(UpdateSensorPanel(Context()));
  EXPECT_EQ(printer.loads, 0);

  constexpr RefreshRequest first = RefreshRequest::FirstRefresh;
  constexpr RefreshRequest button = RefreshRequest::Button;
  const Strings unavailable{"CommandAvailable RefreshStatus 0"};
  const Strings availableAgain{"CommandAvailable RefreshStatus 0", "CommandAvailable RefreshStatus 1"};
  const Strings notUpdated{"CommandAvailable RefreshStatus 0", "CommandAvailable RefreshStatus 1",
                           "PrinterUnreachable 未能连接打印机,状态未更新!"};
  // Told once, by the status query; then available again, and nothing more.
  const Strings noLibrary{"CommandAvailable RefreshStatus 0", "LibraryMissing ", "CommandAvailable RefreshStatus 1"};
  // The first refresh without the library still redraws the stored words, each of the five
  // queries (status, firmware, identification, chip records, chip name) telling of it again.
  const Strings noLibraryFirst{"CommandAvailable RefreshStatus 0", "LibraryMissing ", "LibraryMissing ",
                               "LibraryMissing ",                  "LibraryMissing ", "LibraryMissing ",
                               "CommandAvailable RefreshStatus 1"};
  // One after the other on the same printer and cache.
  const struct {
    const char* name;
    RefreshRequest request;
    bool parameterValues;
    bool present;
    std::uint8_t openResult;
    RefreshOutcome outcome;
    const Strings& prompts;
    int loads;  // operations that loaded the library
    std::size_t parts;
  } steps[] = {
      {"start-up never read the parameter values", first, false, true, 1, RefreshOutcome::NeverStarted, unavailable, 0, 0},
      {"the port refused before any answer", first, true, true, 0, RefreshOutcome::NothingToShow, availableAgain, 1, 0},
      {"the button, refused before any answer", button, true, true, 0, RefreshOutcome::Unreachable, notUpdated, 1, 0},
      {"answered", first, true, true, 1, RefreshOutcome::Drawn, availableAgain, 5, 3},
      {"refused after an answer: the stored words", first, true, true, 0, RefreshOutcome::Drawn, availableAgain, 5, 3},
      {"the button, refused after an answer: stops, told", button, true, true, 0, RefreshOutcome::Unreachable,
       notUpdated, 1, 0},
      {"the button, no library: stops, told once", button, true, false, 1, RefreshOutcome::Unreachable, noLibrary, 0,
       0},
      {"the first refresh, no library: the stored words", first, true, false, 1, RefreshOutcome::Drawn, noLibraryFirst,
       0, 3},
      {"the button, answered again", button, true, true, 1, RefreshOutcome::Drawn, availableAgain, 5, 3},
      {"never started stays so whatever was stored", button, false, true, 1, RefreshOutcome::NeverStarted, unavailable,
       0, 0},
  };
  // Steps run in order on the same printer and cache, so an earlier answer changes a later
  // outcome. A refused first refresh shows nothing before any answer but is Drawn from stored
  // words after one. The button instead stops and tells of it. The library load count is reset
  // each step, so a first refresh that draws the stored words still loads once per query, five in
  // all.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.parameterValues) {
      cache.pntParams.emplace(std::vector<std::int32_t>{1, 2});
    } else {
      cache.pntParams.reset();
    }
    printer.present = step.present;
    printer.openResult = step.openResult;
    printer.loads = printer.releases = 0;
    prompts.entries.clear();
    face.parts.clear();

    EXPECT_EQ(RefreshStatus(Context(), face, step.request), step.outcome);
    EXPECT_EQ(prompts.entries, step.prompts);
    EXPECT_EQ(printer.loads, step.loads);
    EXPECT_EQ(face.parts.size(), step.parts);
  }
}

TEST_F(StatusPageTest, AButtonRefreshThatCannotReachThePrinterKeepsTheIdentificationAndRecords) {
  // What an earlier refresh read; a refused port must not turn it into zeros.
  ASSERT_EQ(RefreshStatus(Context(), face, RefreshRequest::Button), RefreshOutcome::Drawn);
  // Copies of what the drawn refresh stored, to compare against after each failed refresh.
  const printerdata::PrinterId id = cache.printerId;
  const printerdata::TonerChipRecords records = cache.tonerChipRecords;
  const printerdata::StatusWordStore words = *cache.statusWords;
  ASSERT_NE(id, printerdata::PrinterId{});

  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "refused" : "no library");
    printer.present = present;
    printer.openResult = 0;
    // Clears the fake's call record so FramesSent shows only this refresh, which must send
    // nothing.
    printer.calls.clear();
    face.parts.clear();
    EXPECT_EQ(RefreshStatus(Context(), face, RefreshRequest::Button), RefreshOutcome::Unreachable);
    EXPECT_EQ(cache.printerId, id);
    EXPECT_EQ(cache.tonerChipRecords, records);
    EXPECT_EQ(*cache.statusWords, words);
    EXPECT_TRUE(face.parts.empty());
    EXPECT_EQ(printer.FramesSent(), Strings{});
  }
}

}  // namespace
}  // namespace printer_status
