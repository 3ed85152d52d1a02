// What a broken printer or port library can hand the program, one program run per row: each
// fault is applied to every query of a stage at once. In every row the program shows its
// window with exactly the messages it owes, never crashes and never hangs (every wait is
// bounded).
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "link/frames.h"
#include "sim/crc.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"

namespace {

using printer_link::QueryFrame;
using Bytes = std::vector<std::uint8_t>;

// Which queries a row spoils: the blob alone (which decides whether start-up reads on), or
// every other query of the command table behind a good blob.
enum class Stage { Blob, AfterBlob };

enum class Fault {
  Empty,          // a reply of length 0
  Short,          // fewer bytes than one element of any reply
  AboveCapacity,  // a reported length above every capacity, with the bytes still cut at it
  Random,         // bytes of no meaning, up to the capacity
  QueryFails,     // UsbPrinterGetCmd answers 0 to every query (so only with the blob's stage)
};

std::vector<QueryFrame> Frames(Stage stage) {
  if (stage == Stage::Blob) return {printer_link::QUERY_EDS_BLOB.frame};
  std::vector<QueryFrame> frames{printer_link::QUERY_FIRMWARE_VERSION.frame, printer_link::QUERY_EDS_TABLE.frame,
                                 printer_link::QUERY_PNT_PARAMS.frame,       printer_link::QUERY_STATUS_WORDS.frame,
                                 printer_link::QUERY_TONER_CHIPS.frame,      printer_link::QUERY_PRINTER_ID.frame};
  for (int k = 0; k < 2; ++k) frames.push_back(printer_link::QUERY_ROW_LIST(k).frame);
  for (int n = 0; n < 256; ++n) {
    frames.push_back(printer_link::QUERY_OPTION_TEXT(n).frame);
    frames.push_back(printer_link::QUERY_ITEM_NAME(n).frame);
  }
  return frames;
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  char pair[4];
  for (std::uint8_t byte : bytes) {
    std::snprintf(pair, sizeof pair, " %02X", byte);
    text += pair;
  }
  return text;
}

// The same bytes in every run, different for every frame.
Bytes RandomReply(const QueryFrame& frame, std::size_t size) {
  std::uint32_t state = 0x9E3779B9u ^ (frame.bytes[1] << 8 | frame.bytes[2]);
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

constexpr std::uint32_t kAboveCapacity = 65536;
constexpr std::size_t kRandomSize = 64;

std::string Scenario(Stage stage, Fault fault) {
  if (fault == Fault::QueryFails) return "get_result = 0\n";
  std::string scenario;
  for (const QueryFrame& frame : Frames(stage)) {
    const std::string key = Hex({frame.bytes.begin(), frame.bytes.end()}).substr(1);
    switch (fault) {
      case Fault::Empty:
        scenario += "reply " + key + " =\n";
        break;
      case Fault::Short:
        scenario += "reply " + key + " = 01 02 03\n";
        break;
      case Fault::AboveCapacity:
        scenario += "length " + key + " = " + std::to_string(kAboveCapacity) + "\n";
        break;
      case Fault::Random:
        scenario += "reply " + key + " =" + Hex(RandomReply(frame, kRandomSize)) + "\n";
        break;
      case Fault::QueryFails:
        break;
    }
  }
  return scenario;
}

std::wstring Lower(std::uint32_t value) {
  wchar_t text[16];
  swprintf(text, 16, L"%x", value);
  return text;
}

// The check messages a blob of random bytes owes.
std::vector<std::wstring> RandomBlobMessages() {
  const Bytes blob = RandomReply(printer_link::QUERY_EDS_BLOB.frame, kRandomSize);
  const std::uint16_t computed = sim::Crc16Modbus(std::span(blob).first(blob.size() - 4));
  const std::uint32_t stored = blob[60] | blob[61] << 8 | blob[62] << 16 | static_cast<std::uint32_t>(blob[63]) << 24;
  return {L"eds data bad!", L"cr:0x" + Lower(computed) + L" 0x" + Lower(stored)};
}

struct FaultRow {
  const char* name;
  Stage stage;
  Fault fault;
  std::vector<std::wstring> boxes;  // every box before the window, in order
};

void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.name; }

class FaultMatrixTest : public testing::TestWithParam<FaultRow> {
 protected:
  void SetUp() override { ASSERT_CHINESE_CODE_PAGE(); }
};

TEST_P(FaultMatrixTest, ShowsWhatItOwesAndNeitherCrashesNorHangs) {
  const FaultRow& row = GetParam();
  e2e::ProgramRun run({e2e::SimulatorDir(), Scenario(row.stage, row.fault)});
  ASSERT_TRUE(run.Start());

  HWND window = run.WaitForMainWindow();
  ASSERT_NE(window, nullptr) << (run.Seen().exited ? "the program ended" : "the main window never became visible");
  std::vector<std::wstring> boxes;
  for (const e2e::MessageBoxInfo& box : run.Seen().boxes) boxes.push_back(box.text);
  EXPECT_EQ(boxes, row.boxes);

  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(run.WaitForExit()) << "the program did not end after its window was closed";
  EXPECT_LT(run.Seen().exitCode, 0xC0000000u) << "the program crashed";
}

const std::wstring kAbove = std::to_wstring(kAboveCapacity);

INSTANTIATE_TEST_SUITE_P(
    StartUp, FaultMatrixTest,
    testing::Values(
        // A blob the program cannot keep ends start-up quietly; only an overlong one is named.
        FaultRow{"BlobEmpty", Stage::Blob, Fault::Empty, {}},
        FaultRow{"BlobShort", Stage::Blob, Fault::Short, {}},
        FaultRow{"BlobAboveCapacity", Stage::Blob, Fault::AboveCapacity, {L"eds size:" + kAbove + L" too big than 512!"}},
        FaultRow{"BlobRandom", Stage::Blob, Fault::Random, RandomBlobMessages()},
        // The blob is kept and checked, but a failed query ends start-up after it.
        FaultRow{"QueriesFail", Stage::Blob, Fault::QueryFails, {}},
        FaultRow{"AfterBlobEmpty", Stage::AfterBlob, Fault::Empty, {}},
        FaultRow{"AfterBlobShort", Stage::AfterBlob, Fault::Short, {}},
        FaultRow{"AfterBlobAboveCapacity", Stage::AfterBlob, Fault::AboveCapacity,
                 {L"Error too big! EDS_LMT_SIZE:" + kAbove, L"pnt size:" + kAbove + L" too big than sz:512"}},
        FaultRow{"AfterBlobRandom", Stage::AfterBlob, Fault::Random, {}}),
    [](const testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

}  // namespace
