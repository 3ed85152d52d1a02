// What a broken printer or port library can hand the program, one program run per row. A
// start-up row applies its fault to every query of a stage at once; a running row lets a
// working printer bring the window up, then breaks the port (unplugged, library gone or
// lacking an entry point) and presses one button. In every row the program shows exactly the
// messages it owes, never crashes and never hangs (every wait is bounded), and whatever Save
// sends holds each parameter's value as read or one within the parameter's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "link/frames.h"
#include "sim/crc.h"
#include "sim/printer_model.h"
#include "sim/replies.h"
#include "sim/scenario.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"

namespace {

using printer_link::QueryFrame;
using Bytes = std::vector<std::uint8_t>;

// Which queries a row spoils: the blob alone (which decides whether start-up reads on), or
// every other query of the command table behind a good blob; or none at start-up, and the
// port breaks once the window is up.
enum class Stage { Blob, AfterBlob, Running };

enum class Fault {
  Empty,          // a reply of length 0
  Short,          // fewer bytes than one element of any reply
  AboveCapacity,  // a reported length above every capacity, with the bytes still cut at it
  Random,         // bytes of no meaning, up to the capacity
  QueryFails,     // UsbPrinterGetCmd answers 0 to every query (so only with the blob's stage)
  // Running only:
  None,            // the port keeps working
  Unplugged,       // OpenUSBPort answers 0
  LibraryRemoved,  // the library beside the program is deleted
  LibraryLacks,    // the library is replaced by one without an entry point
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

// The bytes a fault puts in place of a reply; AboveCapacity keeps the printer's own.
Bytes FaultyReply(Fault fault, const QueryFrame& frame) {
  switch (fault) {
    case Fault::Short:
      return {0x01, 0x02, 0x03};
    case Fault::Random:
      return RandomReply(frame, kRandomSize);
    default:
      return {};
  }
}

std::string Scenario(Stage stage, Fault fault, const std::string& printer) {
  // A running row starts with a working printer, from a scenario it can rewrite.
  if (stage == Stage::Running) return printer.empty() ? "# the built-in printer\n" : printer;
  if (fault == Fault::QueryFails) return "get_result = 0\n";
  std::string scenario;
  for (const QueryFrame& frame : Frames(stage)) {
    const std::string key = Hex({frame.bytes.begin(), frame.bytes.end()}).substr(1);
    if (fault == Fault::AboveCapacity) {
      scenario += "length " + key + " = " + std::to_string(kAboveCapacity) + "\n";
    } else {
      scenario += "reply " + key + " =" + Hex(FaultyReply(fault, frame)) + "\n";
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

std::uint32_t Word(const Bytes& bytes, std::size_t index) {
  return bytes[4 * index] | bytes[4 * index + 1] << 8 | bytes[4 * index + 2] << 16 |
         static_cast<std::uint32_t>(bytes[4 * index + 3]) << 24;
}

// The boxes the start-up refresh owes when every query after the blob is spoiled: one per
// toner chip record that fails its check, then the life warning. Replies fill zeroed stores
// from the start, as far as they reach.
std::vector<std::wstring> AfterBlobRefreshMessages(Fault fault) {
  Bytes words(80, 0);
  const Bytes status = FaultyReply(fault, printer_link::QUERY_STATUS_WORDS.frame);
  std::copy_n(status.begin(), std::min(status.size(), words.size()), words.begin());
  Bytes records(96, 0);
  const Bytes toner = FaultyReply(fault, printer_link::QUERY_TONER_CHIPS.frame);
  std::copy_n(toner.begin(), std::min(toner.size(), records.size()), records.begin());

  std::vector<std::wstring> boxes;
  for (int z = 1; z <= 3; ++z) {
    const std::span<const std::uint8_t> record = std::span(records).subspan(32 * (z - 1), 32);
    const std::uint16_t computed = sim::ChipCrc16(record.first(30));
    const std::uint16_t stored = record[30] | record[31] << 8;
    if (computed == stored) continue;
    boxes.push_back(L"@@@z:" + std::to_wstring(z) + L" crc0:0x" + Lower(computed & 0xFF) + L", crc1:0x" +
                    Lower(computed >> 8) + L" tcrc:0x" + Lower(stored));
  }
  // Pages used against the rated life, compared unsigned: A4 + A5 / 2 >= yield.
  const std::uint32_t cartridge = Word(words, 15);
  const std::uint32_t printed = Word(words, 16);
  const auto yield = static_cast<std::int16_t>(cartridge >> 16);
  const std::int32_t used = static_cast<std::uint16_t>(printed) + (static_cast<std::int16_t>(printed >> 16) >> 1);
  if (static_cast<std::uint32_t>(used) >= static_cast<std::uint32_t>(std::int32_t{yield})) {
    boxes.push_back(L"硒鼓寿命将到!\r\n请更换原厂硒鼓!");
  }
  return boxes;
}

struct FaultRow {
  const char* name;
  Stage stage;
  Fault fault;
  std::vector<std::wstring> boxes;  // every box of the run, in order
  // Running rows: the button pressed once the fault is in place, how many operations it
  // starts (each tries OpenUSBPort once), for LibraryLacks the library put in place, and the
  // printer when not the built-in one.
  int button = 0;
  std::size_t operations = 0;
  const wchar_t* variant = L"";
  std::string printer;
};

// Save and Restore end the program themselves once they acted.
bool OnMainWindow(const FaultRow& row) { return row.button == IDC_SAVE || row.button == IDC_RESTORE_DEFAULTS; }
// Save and Restore close the program only once they reached the printer.
bool Closes(const FaultRow& row) { return OnMainWindow(row) && row.fault == Fault::None; }

// The parameter block of every write in the trace, as int32 values.
std::vector<std::vector<std::int32_t>> WrittenBlocks(const std::vector<std::string>& trace) {
  std::vector<std::vector<std::int32_t>> blocks;
  const std::string prefix = "PrinterWriteUsb";
  for (const std::string& line : trace) {
    if (!line.starts_with(prefix)) continue;
    Bytes bytes;
    for (std::size_t at = prefix.size(); at + 3 <= line.size() && line.compare(at, 3, " ->") != 0; at += 3) {
      bytes.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(at + 1, 2), nullptr, 16)));
    }
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) values.push_back(static_cast<std::int32_t>(Word(bytes, i / 4)));
    blocks.push_back(std::move(values));
  }
  return blocks;
}

// Each sent value is the one the printer reported, or lies within its record's bounds. The
// printer's own table is known from the same scenario the simulated printer reads.
void ExpectSavedWithinBounds(const std::string& printerScenario, const std::vector<std::string>& trace) {
  sim::PrinterModel printer = sim::BuiltInPrinter();
  sim::ApplyScenario(printerScenario, printer);
  const std::vector<std::int32_t> read = sim::ParameterValues(printer);
  for (const std::vector<std::int32_t>& block : WrittenBlocks(trace)) {
    ASSERT_EQ(block.size(), read.size()) << "Save sent a block of another size than it read";
    for (std::size_t k = 0; k < block.size(); ++k) {
      if (block[k] == read[k]) continue;
      const auto found = printer.parameters.find(static_cast<int>(k));
      ASSERT_NE(found, printer.parameters.end()) << "Save changed parameter " << k << ", which has no record";
      EXPECT_GE(block[k], found->second.lower) << "parameter " << k;
      EXPECT_LE(block[k], found->second.upper) << "parameter " << k;
    }
  }
}

// Stands for a user who changes every row: the first choice of each drop-down that has any.
void PickFirstChoices(HWND settingsPage) {
  for (int row = 0; row < 30; ++row) {
    HWND dropDown = GetDlgItem(settingsPage, ROW_DROPDOWN_ID_BASE + row);
    if (dropDown != nullptr && !e2e::ComboItems(dropDown).empty()) e2e::SelectComboItem(dropDown, 0);
  }
}

void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.name; }

class FaultMatrixTest : public testing::TestWithParam<FaultRow> {
 protected:
  void SetUp() override { ASSERT_CHINESE_CODE_PAGE(); }
};

const wchar_t kLibraryName[] = L"VarneskDotPrinterUSBPort21.dll";

// Breaks the port of a running program; from the next operation on it sees the fault.
void BreakPort(const e2e::ProgramRun& run, const FaultRow& row) {
  const std::filesystem::path beside = std::filesystem::path(run.Folder()) / kLibraryName;
  switch (row.fault) {
    case Fault::Unplugged:
      run.RewriteScenario("open = 0\n");
      break;
    case Fault::LibraryRemoved:
      std::filesystem::remove(beside);
      break;
    case Fault::LibraryLacks:
      std::filesystem::copy_file(std::filesystem::path(e2e::SimulatorDir(row.variant)) / kLibraryName, beside,
                                 std::filesystem::copy_options::overwrite_existing);
      break;
    default:
      break;
  }
}

TEST_P(FaultMatrixTest, ShowsWhatItOwesAndNeitherCrashesNorHangs) {
  const FaultRow& row = GetParam();
  const std::string scenario = Scenario(row.stage, row.fault, row.printer);
  e2e::ProgramRun run({.libraryDir = e2e::SimulatorDir(), .scenario = scenario});
  ASSERT_TRUE(run.Start());

  HWND window = run.WaitForMainWindow();
  ASSERT_NE(window, nullptr) << (run.Seen().exited ? "the program ended" : "the main window never became visible");

  if (row.stage == Stage::Running) {
    ASSERT_TRUE(run.Seen().boxes.empty()) << "the working printer raised a box at start-up";
    HWND page = e2e::StatusPage(window);
    ASSERT_NE(page, nullptr);
    if (row.button == IDC_SAVE) PickFirstChoices(e2e::SettingsPage(window));
    BreakPort(run, row);
    const std::size_t before = run.TraceLines().size();
    e2e::PressButton(OnMainWindow(row) ? window : page, row.button);

    // Only an unplugged printer is reached at all, and it refuses every operation.
    const std::size_t traced = row.fault == Fault::Unplugged ? row.operations : 0;
    if (Closes(row)) {
      // The Restore confirmation is answered Yes, its first button.
      EXPECT_TRUE(run.RunToExit().exited) << "the program did not close itself";
    } else {
      EXPECT_TRUE(run.AnswerBoxesUntil([&] {
        return run.Seen().boxes.size() >= row.boxes.size() && run.TraceLines().size() >= before + traced &&
               IsWindowEnabled(GetDlgItem(page, IDC_REFRESH_STATUS)) != FALSE;
      })) << "the button's work never ended";
    }
    const std::vector<std::string> trace = run.TraceLines();
    const std::vector<std::string> since(trace.begin() + static_cast<std::ptrdiff_t>(std::min(before, trace.size())),
                                         trace.end());
    if (row.fault == Fault::None) {
      ASSERT_EQ(WrittenBlocks(since).size(), 1u) << "Save sent no parameter block";
      ExpectSavedWithinBounds(scenario, since);
    } else {
      EXPECT_EQ(since, std::vector<std::string>(traced, "OpenUSBPort -> 0"));
    }
  }

  if (!run.Seen().exited) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    run.RunToExit();
  }
  ASSERT_TRUE(run.Seen().exited) << "the program did not end after its window was closed";
  EXPECT_LT(run.Seen().exitCode, 0xC0000000u) << "the program crashed";
  std::vector<std::wstring> boxes;
  for (const e2e::MessageBoxInfo& box : run.Seen().boxes) boxes.push_back(box.text);
  EXPECT_EQ(boxes, row.boxes);
}

const std::wstring kAbove = std::to_wstring(kAboveCapacity);
const std::wstring kMissing = L"找不到VarneskDotPrinterUSBPort21.dll文件!";
const std::wstring kNotice = L"成功修改打印机设置,程序自动关闭!";
const std::wstring kNotSaved = L"未能连接打印机,设置未保存!";
const std::wstring kNotRestored = L"未能连接打印机,未恢复默认值!";
const std::wstring kNotUpdated = L"未能连接打印机,状态未更新!";
const std::wstring kRestoreQuestion = L"请确认是否恢复出厂默认值!";

// Records that disagree with their values: a value above its bounds, a range wider than any
// list, bounds the wrong way round, a default outside its bounds; rows that name a parameter
// twice and one that has no record at all.
const char kDisagreeingTables[] =
    "params.clear = 1\n"
    "param 0 = 浓度 | 1 | 7 | 4 | 99\n"
    "param 1 = 宽度 | -2147483648 | 2147483647 | 0 | 2147483647\n"
    "param 2 = 反向 | 5 | 1 | 3 | 3\n"
    "param 3 = 默认 | 0 | 9 | 12 | -1\n"
    "rows = 0 1 2 3 1 9\n";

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
        // Empty and short replies leave zero counters behind, so a cartridge rated for 0 pages
        // has reached its life; short and random toner replies fail their records' checks.
        FaultRow{"AfterBlobEmpty", Stage::AfterBlob, Fault::Empty, AfterBlobRefreshMessages(Fault::Empty)},
        FaultRow{"AfterBlobShort", Stage::AfterBlob, Fault::Short, AfterBlobRefreshMessages(Fault::Short)},
        // Overlong parameter values are refused, and without them the status is never read.
        FaultRow{"AfterBlobAboveCapacity", Stage::AfterBlob, Fault::AboveCapacity,
                 {L"Error too big! EDS_LMT_SIZE:" + kAbove, L"pnt size:" + kAbove + L" too big than sz:512"}},
        FaultRow{"AfterBlobRandom", Stage::AfterBlob, Fault::Random, AfterBlobRefreshMessages(Fault::Random)}),
    [](const testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Running, FaultMatrixTest,
    testing::Values(
        // The button's refresh stops at the status query: a refused port is told, a missing
        // library by its own message, once.
        FaultRow{"RefreshUnplugged", Stage::Running, Fault::Unplugged, {kNotUpdated}, IDC_REFRESH_STATUS, 1},
        FaultRow{"RefreshLibraryRemoved", Stage::Running, Fault::LibraryRemoved, {kMissing}, IDC_REFRESH_STATUS, 1},
        FaultRow{"RefreshLibraryLacksGetCmd", Stage::Running, Fault::LibraryLacks, {kMissing}, IDC_REFRESH_STATUS, 1,
                 L"without-UsbPrinterGetCmd"},
        FaultRow{"CancelUnplugged", Stage::Running, Fault::Unplugged, {}, IDC_CANCEL_PRINT, 1},
        FaultRow{"CancelLibraryRemoved", Stage::Running, Fault::LibraryRemoved, {kMissing}, IDC_CANCEL_PRINT, 1},
        FaultRow{"CancelLibraryLacksSetCmd", Stage::Running, Fault::LibraryLacks, {kMissing}, IDC_CANCEL_PRINT, 1,
                 L"without-UsbPrinterSetCmd"},
        // Save and Restore notice and close only when they reached the printer; otherwise they
        // say so and the program stays open.
        FaultRow{"SaveUnplugged", Stage::Running, Fault::Unplugged, {kNotSaved}, IDC_SAVE, 1},
        FaultRow{"SaveLibraryRemoved", Stage::Running, Fault::LibraryRemoved, {kMissing, kNotSaved}, IDC_SAVE, 1},
        FaultRow{"SaveLibraryLacksWriteUsb", Stage::Running, Fault::LibraryLacks, {kMissing, kNotSaved}, IDC_SAVE, 1,
                 L"without-PrinterWriteUsb"},
        FaultRow{"SaveDisagreeingTables", Stage::Running, Fault::None, {kNotice}, IDC_SAVE, 1, L"", kDisagreeingTables},
        FaultRow{"RestoreUnplugged", Stage::Running, Fault::Unplugged, {kRestoreQuestion, kNotRestored},
                 IDC_RESTORE_DEFAULTS, 1},
        FaultRow{"RestoreLibraryRemoved", Stage::Running, Fault::LibraryRemoved,
                 {kRestoreQuestion, kMissing, kNotRestored}, IDC_RESTORE_DEFAULTS, 1}),
    [](const testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

}  // namespace
