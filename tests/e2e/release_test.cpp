// The release as a user gets it: the zip unpacked into a folder of its own (by the release_zip
// test), the port library put beside the program, the program started from there.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/printer_model.h"
#include "sim/replies.h"
#include "tests/e2e/harness/expect_locale.h"
#include "tests/e2e/harness/paths.h"
#include "tests/e2e/harness/program_run.h"
#include "tests/e2e/harness/windows.h"
#include "tests/support/files.h"
#include "tools/printer_watch/watch_ids.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;

// Expected caption of the main window, compared as a whole string.
const wchar_t kTitle[] = L"澄岳科技股份有限公司 激光打印机状态监视器V1.0.8";
const wchar_t kProgramName[] = L"VarneskLaserPrinterStatusMonitor.exe";

// E2E_RELEASE_DIR is where the release_zip test unpacked the zip; it is turned into a Windows path
// before being joined with file names.
fs::path ReleaseDir() { return e2e::ToWindowsPath(E2E_RELEASE_DIR); }

// Result of reading one program's version resource. `found` stays false unless the fixed block was
// read, and the two texts stay empty when their strings are missing.
struct VersionRecord {
  bool found = false;
  DWORD fileMs = 0, fileLs = 0, productMs = 0, productLs = 0;
  std::wstring fileText, productText;
};

// Returns an empty string when the value is absent or has zero length. Otherwise the text is
// copied out of `data`, which must outlive the call.
std::wstring StringValue(std::vector<char>& data, const wchar_t* name) {
  // The record's one string table is Simplified Chinese, Unicode.
  const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0) return {};
  return static_cast<const wchar_t*>(value);
}

// Reads the whole version resource into a buffer, takes the fixed numeric block from its root,
// then the two string values. The first failing step returns the record with `found` false.
VersionRecord ReadVersionRecord(const fs::path& program) {
  VersionRecord record;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
  if (size == 0) return record;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(program.c_str(), 0, size, data.data())) return record;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // A block shorter than VS_FIXEDFILEINFO is treated as no record, so the fields below are never
  // read past its end.
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed) {
    return record;
  }
  record.found = true;
  record.fileMs = fixed->dwFileVersionMS;
  record.fileLs = fixed->dwFileVersionLS;
  record.productMs = fixed->dwProductVersionMS;
  record.productLs = fixed->dwProductVersionLS;
  record.fileText = StringValue(data, L"FileVersion");
  record.productText = StringValue(data, L"ProductVersion");
  return record;
}

TEST(Release, EveryProgramCarriesTheReleaseVersion) {
  // MAKELONG puts its second argument in the high word, matching the fixed block's layout. For
  // example, major 2 and minor 3 give 0x00020003.
  constexpr DWORD kMs = MAKELONG(PRINTER_VERSION_MINOR, PRINTER_VERSION_MAJOR);
  constexpr DWORD kLs = MAKELONG(PRINTER_VERSION_TWEAK, PRINTER_VERSION_PATCH);
  const std::wstring text = e2e::Widen(PRINTER_VERSION_TEXT);

  std::vector<fs::path> programs;
  // Only the release folder's top level is scanned, and every .exe there must carry the same
  // version.
  for (const auto& entry : fs::directory_iterator(ReleaseDir())) {
    if (entry.path().extension() == L".exe") programs.push_back(entry.path());
  }
  ASSERT_FALSE(programs.empty()) << "no program in " << e2e::Narrow(ReleaseDir().wstring());

  for (const auto& program : programs) {
    SCOPED_TRACE(e2e::Narrow(program.filename().wstring()));
    const VersionRecord record = ReadVersionRecord(program);
    ASSERT_TRUE(record.found) << "no version record";
    EXPECT_EQ(record.fileMs, kMs);
    EXPECT_EQ(record.fileLs, kLs);
    EXPECT_EQ(record.productMs, kMs);
    EXPECT_EQ(record.productLs, kLs);
    EXPECT_EQ(record.fileText, text);
    EXPECT_EQ(record.productText, text);
  }
}

// Started by double-click: the working folder is the program's own.
TEST(Release, ProgramRunsWithThePortLibraryBesideIt) {
  ASSERT_CHINESE_CODE_PAGE();
  const fs::path program = ReleaseDir() / kProgramName;
  e2e::ProgramRun run({.libraryDir = e2e::SimulatorDir(), .installedProgram = program.wstring()});
  ASSERT_TRUE(run.Start());

  HWND window = run.WaitForMainWindow();
  ASSERT_NE(window, nullptr) << "the main window never became visible";
  EXPECT_TRUE(run.Seen().boxes.empty()) << "unexpected box: " << e2e::Narrow(run.Seen().boxes.front().text);
  EXPECT_EQ(e2e::WindowText(window), kTitle);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit()) << "the program did not end after its window was closed";
  // Status codes from 0xC0000000 up are the error range that a crashing process exits with, so any
  // lower code counts as a normal end.
  EXPECT_LT(run.Seen().exitCode, 0xC0000000u) << "the program crashed";

  // The library beside the program answered the probe and every start-up read.
  const sim::Bytes blob = sim::BlobReply(sim::BuiltInPrinter());
  // Each operation opens the port again. The lone first open is the probe, and each read after it
  // has its own open. The first read's length comes from the simulator's blob, so this list
  // follows the model.
  const std::vector<std::string> startUp{
      "OpenUSBPort -> 1",
      "OpenUSBPort -> 1",
      "UsbPrinterGetCmd 17 00 03 capacity=512 length=" + std::to_string(blob.size()) + " -> 1",
      "OpenUSBPort -> 1",
      "UsbPrinterGetCmd 17 00 01 capacity=1536 length=144 -> 1",
      "OpenUSBPort -> 1",
      "UsbPrinterGetCmd 17 00 02 capacity=512 length=48 -> 1"};
  const std::vector<std::string> trace = run.TraceLines();
  ASSERT_GE(trace.size(), startUp.size());
  // Only the leading lines are compared, so later polls in the trace do not fail the test.
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + startUp.size()), startUp);
  // The program writes the blob it read to dat.bin in its own folder, byte for byte.
  EXPECT_EQ(testing_support::ReadWholeFile(program.parent_path() / L"dat.bin"), std::string(blob.begin(), blob.end()));
}

// The watcher from the zip finds the library beside it and polls the status words.
TEST(Release, WatcherPollsWithThePortLibraryBesideIt) {
  const fs::path program = ReleaseDir() / L"printer-watch.exe";
  e2e::ProgramRun run({.libraryDir = e2e::SimulatorDir(), .installedProgram = program.wstring()});
  // The folder's trace may hold the monitor's run before this one.
  const std::size_t before = run.TraceLines().size();
  ASSERT_TRUE(run.Start());
  // Only lines after `before` are looked at: an open, then a status-words read that succeeded.
  ASSERT_TRUE(e2e::Eventually([&] {
    const std::vector<std::string> trace = run.TraceLines();
    return trace.size() >= before + 2 && trace[before] == "OpenUSBPort -> 1" &&
           trace[before + 1].starts_with("UsbPrinterGetCmd 17 00 04 ") && trace[before + 1].ends_with("-> 1");
  })) << "no status-words poll";
  // The watcher's window is found by its class alone, whatever its title.
  HWND window = FindWindowW(printer_watch::WINDOW_CLASS, nullptr);
  ASSERT_NE(window, nullptr);
  // Exits through the same command its menu would send, so a clean exit is expected to end with 0.
  PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
  ASSERT_TRUE(run.WaitForExit());
  EXPECT_EQ(run.Seen().exitCode, 0u);
}

}  // namespace
