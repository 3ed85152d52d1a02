// The description blob at start-up: its check messages, its size limit and dat.bin.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/printer_model.h"
#include "sim/replies.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// Caption that every message box of the run must carry; BoxTexts checks it on each box.
const wchar_t kProgramName[] = L"VarneskLaserPrinterStatusMonitor";
// Start of the trace line for the table query that follows the blob; whether it appears tells if
// start-up went on past the blob.
const char kReadEdsTable[] = "UsbPrinterGetCmd 17 00 01 capacity=1536";

// Checks each box as a plain notice (the program's caption, a lone OK button, an icon) and returns
// their texts in the order they were shown.
std::vector<std::wstring> BoxTexts(const e2e::Observation& seen) {
  std::vector<std::wstring> texts;
  for (const e2e::MessageBoxInfo& box : seen.boxes) {
    EXPECT_EQ(box.caption, kProgramName);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_TRUE(box.hasIcon);
    texts.push_back(box.text);
  }
  return texts;
}

// Matches by prefix, so a line still matches when the trace adds its length and result after the
// given start.
bool TraceHas(const std::vector<std::string>& trace, const std::string& start) {
  return std::any_of(trace.begin(), trace.end(), [&](const std::string& line) { return line.starts_with(start); });
}

class DescriptionBlobTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_CHINESE_CODE_PAGE(); }

  // Runs to the main window, closes it and waits for the end; boxes before the window are kept.
  void RunAndClose(e2e::ProgramRun& run) {
    ASSERT_TRUE(run.Start());
    HWND window = run.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "the main window never became visible";
    // Taken as soon as the main window shows, so it holds only the boxes raised during start-up.
    boxesBeforeWindow_ = BoxTexts(run.Seen());
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
    // Exception codes such as access violations are 0xC0000000 or above; a normal exit code stays
    // below.
    EXPECT_LT(run.Seen().exitCode, 0xC0000000u) << "the program crashed";
  }

  std::vector<std::wstring> boxesBeforeWindow_;
};

TEST_F(DescriptionBlobTest, BuiltInBlobReplacesAnOlderLongerDatBinInTheCurrentDirectory) {
  e2e::ProgramRun run({e2e::SimulatorDir(), "", /*separateWorkingDir=*/true});
  const fs::path datBin = fs::path(run.WorkingDir()) / L"dat.bin";
  // Longer than the blob, so a write that kept the old tail would leave stray bytes and fail the
  // comparison below.
  std::ofstream(datBin, std::ios::binary) << std::string(700, 'x');

  RunAndClose(run);

  EXPECT_TRUE(boxesBeforeWindow_.empty());
  const sim::Bytes blob = sim::BlobReply(sim::BuiltInPrinter());
  EXPECT_EQ(testing_support::ReadWholeFile(datBin), std::string(blob.begin(), blob.end()));
  EXPECT_FALSE(fs::exists(fs::path(run.Folder()) / L"dat.bin")) << "dat.bin went to the program's folder";
  const std::vector<std::string> trace = run.TraceLines();
  // Guards the seven-line slice below; each query in it comes after its own OpenUSBPort.
  ASSERT_GE(trace.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 7),
            (std::vector<std::string>{"OpenUSBPort -> 1", "OpenUSBPort -> 1",
                                      "UsbPrinterGetCmd 17 00 03 capacity=512 length=" + std::to_string(blob.size()) + " -> 1",
                                      "OpenUSBPort -> 1", std::string(kReadEdsTable) + " length=144 -> 1", "OpenUSBPort -> 1",
                                      "UsbPrinterGetCmd 17 00 02 capacity=512 length=48 -> 1"}));
}

TEST_F(DescriptionBlobTest, FailedCheckShowsBothMessagesFirstAndStartUpGoesOn) {
  // The digits 1 to 9 with their check value in the wrong byte order.
  e2e::ProgramRun run({e2e::SimulatorDir(), "blob.raw = 31 32 33 34 35 36 37 38 39 4B 37 00 00\n"});
  RunAndClose(run);

  ASSERT_GE(boxesBeforeWindow_.size(), 2u);
  EXPECT_EQ(std::vector<std::wstring>(boxesBeforeWindow_.begin(), boxesBeforeWindow_.begin() + 2),
            (std::vector<std::wstring>{L"eds data bad!", L"cr:0x4b37 0x374b"}));
  // The two zero bytes are appended as a std::string because a character literal would end at its
  // first NUL.
  EXPECT_EQ(testing_support::ReadWholeFile(fs::path(run.WorkingDir()) / L"dat.bin"), "123456789\x4B\x37" + std::string(2, '\0'));
  EXPECT_TRUE(TraceHas(run.TraceLines(), kReadEdsTable));
}

TEST_F(DescriptionBlobTest, OverlongReplyIsRefusedAndStartUpStopsThere) {
  // 513 is one past the 512-byte capacity the blob query gives.
  e2e::ProgramRun run({e2e::SimulatorDir(), "length 17 00 03 = 513\n"});
  RunAndClose(run);

  EXPECT_EQ(boxesBeforeWindow_, std::vector<std::wstring>{L"eds size:513 too big than 512!"});
  EXPECT_FALSE(fs::exists(fs::path(run.WorkingDir()) / L"dat.bin"));
  const std::vector<std::string> trace = run.TraceLines();
  EXPECT_TRUE(TraceHas(trace, "UsbPrinterGetCmd 17 00 03 capacity=512 length=513"));
  // No table query means start-up stopped at the refused blob.
  EXPECT_FALSE(TraceHas(trace, kReadEdsTable));
}

}  // namespace
