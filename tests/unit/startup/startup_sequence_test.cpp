/*
 * Runs RunStartup against a fake printer that answers as the small printer. A whole start-up must
 * send kWholeStartup in order, report each step to the prompts, hand the blob to the writer once
 * and draw the three status parts. Table-driven tests then spoil one answer at a time, or let the
 * prompts stop the run after a given step. They check the outcome, how many frames were sent, what
 * the user was told, and that every library load is released. With settingsRows off, nothing is
 * sent after the refresh.
 */
#include "startup/startup_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_prompts.h"
#include "tests/support/small_printer.h"

namespace startup {
namespace {

using testing_support::FakePrinter;
using testing_support::RecordingPrompts;
using testing_support::RecordingStatusFace;
using Strings = std::vector<std::string>;

// Every frame of a whole start-up of the small printer, in order.
const Strings kWholeStartup{
    "UsbPrinterGetCmd 17 00 03",                                                         // blob
    "UsbPrinterGetCmd 17 00 01",          "UsbPrinterGetCmd 17 00 02",                   // table, values
    "UsbPrinterGetCmd 17 00 04",          "UsbPrinterGetCmd 17 00 00",                   // status, firmware
    "UsbPrinterGetCmd 17 00 08",          "UsbPrinterGetCmd 17 00 07",                   // id, toner
    "UsbPrinterSetCmd 18 00 03 03 04 05 06 07",                                          // parameter read start
    "UsbPrinterGetCmd 17 02 00",          "UsbPrinterGetCmd 17 02 01",                   // row lists
    "UsbPrinterGetCmd 17 03 00",                                                         // item name
    "UsbPrinterGetCmd 17 01 0C",          "UsbPrinterGetCmd 17 01 0B", "UsbPrinterGetCmd 17 01 0A",  // top down
};

// Members are built in declaration order: prompts needs printer and log, and port needs printer
// and prompts, so reordering these fields would use them before they exist.
class StartupSequenceTest : public ::testing::Test {
 protected:
  StartupSequenceTest() { testing_support::AnswerAsSmallPrinter(printer); }

  // The blob writer copies each blob it receives, so the test can count how often it was called.
  StartupResult Run(StartupOptions options = {}) {
    return RunStartup(port, cache, face, [this](std::span<const std::uint8_t> blob) { blobs.emplace_back(blob.begin(), blob.end()); },
                      options);
  }

  std::vector<std::string> log;
  FakePrinter printer;
  RecordingPrompts prompts{&printer, &log};
  printer_link::PortLibrary port{printer.Loader(), prompts};
  printerdata::PrinterCache cache;
  RecordingStatusFace face{&log};
  std::vector<testing_support::Bytes> blobs;
};

TEST_F(StartupSequenceTest, ReadsEverythingInOrderAndReportsEachStep) {
  const StartupResult result = Run();
  EXPECT_EQ(result.outcome, StartupOutcome::Complete);
  EXPECT_EQ(printer.FramesSent(), kWholeStartup);
  EXPECT_EQ(blobs.size(), 1u) << "the blob goes to the writer once";
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0].label, u"Density:");
  EXPECT_EQ(result.rows[0].selection, 1);
  EXPECT_EQ(face.parts, (Strings{"DrawStatusReport", "DrawTonerReport", "DrawSensorPanel"}));

  // Keeps only the step reports and drawn parts from the shared log; rfind(prefix, 0) == 0 is a
  // prefix test.
  Strings steps;
  for (const std::string& entry : log) {
    if (entry.rfind("StartupReached", 0) == 0 || entry.rfind("Draw", 0) == 0) steps.push_back(entry);
  }
  EXPECT_EQ(steps, (Strings{"StartupReached Probe 0/0", "StartupReached Description 0/0",
                            "StartupReached ParameterTable 0/0", "StartupReached ParameterValues 0/0",
                            "StartupReached Status 0/0", "DrawStatusReport", "DrawTonerReport", "DrawSensorPanel",
                            "StartupReached RowLists 0/0", "StartupReached ItemNames 0/1",
                            "StartupReached OptionTexts 0/1"}));
  EXPECT_TRUE(prompts.Told().empty());
}

// Each case spoils one thing on a fresh small printer. In "values too long", four of the seven
// frames missing from the whole start-up are the refresh's status, firmware, id and toner queries.
TEST_F(StartupSequenceTest, WhereItStops) {
  const struct {
    const char* name;
    void (*spoil)(FakePrinter&);
    StartupOutcome outcome;
    std::size_t framesSent;
    Strings told;
  } cases[] = {
      {"no library", [](FakePrinter& p) { p.present = false; }, StartupOutcome::NoPrinter, 0, {"LibraryMissing "}},
      {"probe 0", [](FakePrinter& p) { p.openResult = 0; }, StartupOutcome::NoPrinter, 0, {}},
      // Any other probe result is a port, but the blob read demands exactly 1.
      {"probe 2", [](FakePrinter& p) { p.openResult = 2; }, StartupOutcome::DescriptionUnread, 0, {}},
      {"blob result 2",
       [](FakePrinter& p) { p.Answer(printer_link::QUERY_EDS_BLOB, testing_support::Bytes(4, 0xFF), std::nullopt, 2); },
       StartupOutcome::DescriptionUnread, 1, {"DescriptionDiagnostic eds data bad!", "DescriptionDiagnostic cr:0xffff 0xffffffff"}},
      {"blob too long",
       [](FakePrinter& p) { p.Answer(printer_link::QUERY_EDS_BLOB, testing_support::Bytes(512, 0), 513); },
       StartupOutcome::DescriptionUnread, 1, {"DescriptionDiagnostic eds size:513 too big than 512!"}},
      // Without the values the refresh sends nothing, and the row, read, offers no choice.
      {"values too long",
       [](FakePrinter& p) { p.Answer(printer_link::QUERY_PNT_PARAMS, testing_support::Bytes(512, 0), 513); },
       StartupOutcome::Complete, kWholeStartup.size() - 7, {"DescriptionDiagnostic pnt size:513 too big than sz:512"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrinter fresh;
    testing_support::AnswerAsSmallPrinter(fresh);
    c.spoil(fresh);
    RecordingPrompts freshPrompts;
    printer_link::PortLibrary freshPort{fresh.Loader(), freshPrompts};
    printerdata::PrinterCache freshCache;
    printer_status::CollectedStatus status;
    // These runs pass nullptr as the blob writer and a plain CollectedStatus as the face.
    EXPECT_EQ(RunStartup(freshPort, freshCache, status, nullptr).outcome, c.outcome);
    EXPECT_EQ(fresh.FramesSent().size(), c.framesSent);
    EXPECT_EQ(freshPrompts.Told(), c.told);
  }
}

// stopAt counts the StartupReached reports, from Probe at 0 to OptionTexts at 7, so 8 never stops.
// Each frame count matches kWholeStartup: stopping at RowLists (5) leaves the blob, table, values
// and four refresh frames, 7 in all.
TEST_F(StartupSequenceTest, StoppingBetweenTwoReadsSendsNothingMore) {
  // The prompts' answer for the k-th step on; each stop sends exactly the frames before it.
  const struct {
    int stopAt;
    std::size_t framesSent;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 7}, {6, 10}, {7, 11}, {8, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAt);
    FakePrinter fresh;
    testing_support::AnswerAsSmallPrinter(fresh);
    RecordingPrompts freshPrompts;
    freshPrompts.stopAfter = c.stopAt;
    printer_link::PortLibrary freshPort{fresh.Loader(), freshPrompts};
    printerdata::PrinterCache freshCache;
    printer_status::CollectedStatus status;
    const StartupResult result = RunStartup(freshPort, freshCache, status, nullptr);
    const bool stopped = c.stopAt < 8;
    EXPECT_EQ(result.outcome, stopped ? StartupOutcome::Stopped : StartupOutcome::Complete);
    EXPECT_EQ(fresh.FramesSent().size(), c.framesSent);
    // Stopping partway must still release every library it loaded.
    EXPECT_EQ(fresh.loads, fresh.releases);
    if (stopped) {
      EXPECT_TRUE(result.rows.empty());
    }
  }
}

TEST_F(StartupSequenceTest, WithoutSettingsRowsNothingIsSentAfterTheRefresh) {
  // The first seven frames run from the blob to the toner query, the last frame of the status
  // refresh.
  const StartupResult result = Run({.settingsRows = false});
  EXPECT_EQ(result.outcome, StartupOutcome::Complete);
  EXPECT_TRUE(result.rows.empty());
  EXPECT_EQ(printer.FramesSent(), Strings(kWholeStartup.begin(), kWholeStartup.begin() + 7));
}

}  // namespace
}  // namespace startup
