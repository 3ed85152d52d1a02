// The status tool's command line and what it says when the printer could not be read. Its
// outputs as a whole are held by the tool tests over the simulated printer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/support/fake_port_library.h"
#include "tests/support/small_printer.h"
#include "tools/printer_status/options.h"
#include "tools/printer_status/read_cycle.h"
#include "version.h"

namespace {

using printer_tool::Conventions;
using printer_tool::Options;

// The variant holds Options on success, or the error message.
std::variant<Options, std::string> Parse(std::vector<std::string_view> args, Conventions conventions) {
  return printer_tool::ParseOptions(args, conventions);
}

TEST(ToolOptionsTest, HelpAndVersionByEachSystemsConventions) {
  // --help, -h and --version mean the same under both conventions.
  for (const Conventions conventions : {Conventions::Posix, Conventions::Windows}) {
    for (const char* help : {"--help", "-h"}) EXPECT_TRUE(std::get<Options>(Parse({help}, conventions)).help);
    const Options version = std::get<Options>(Parse({"--version"}, conventions));
    // --version on its own must not also ask for help.
    EXPECT_TRUE(version.version && !version.help);
  }
  // Only Windows conventions accept /? as help.
  EXPECT_TRUE(std::get<Options>(Parse({"/?"}, Conventions::Windows)).help);
  // Elsewhere /? is a path a shell may expand, not an option.
  EXPECT_EQ(std::get<std::string>(Parse({"/?"}, Conventions::Posix)), "unknown option '/?'");
  // The program name, one space, the version, then a line break.
  EXPECT_EQ(printer_tool::VersionText("printer-status"), std::string("printer-status ") + PRINTER_VERSION_TEXT + "\n");
}

TEST(ToolOptionsTest, HelpFitsEightyColumnsAndNamesThisSystemsLibrarySearch) {
  for (const Conventions conventions : {Conventions::Posix, Conventions::Windows}) {
    // getline splits on '\n', so each printed line is measured without its line break.
    const std::string help = printer_tool::HelpText("printer-status", conventions);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(help.find("--version"), std::string::npos);
    const bool windows = conventions == Conventions::Windows;
    // /?, the port library's file name and System32 appear only in the Windows help, and
    // LD_LIBRARY_PATH only in the POSIX help.
    EXPECT_EQ(help.find("/?") != std::string::npos, windows);
    EXPECT_EQ(help.find("VarneskDotPrinterUSBPort21.dll") != std::string::npos, windows);
    EXPECT_EQ(help.find("System32") != std::string::npos, windows);
    EXPECT_EQ(help.find("LD_LIBRARY_PATH") != std::string::npos, !windows);
  }
}

// reading.unreachable must say which step failed: loading the library, finding the entry point or
// opening the port. It stays empty when the printer answered.
TEST(ReadPrinterTest, SaysWhetherTheLibraryTheEntryPointOrThePortFailed) {
  const struct {
    const char* name;
    bool present;
    const char* missingEntryPoint;
    std::uint8_t openResult;
    std::string unreachable;
  } cases[] = {
      {"no library", false, nullptr, 1, "the port library VarneskDotPrinterUSBPort21 could not be loaded"},
      {"no entry point", true, "UsbPrinterGetCmd", 1,
       "the port library VarneskDotPrinterUSBPort21 lacks the entry point UsbPrinterGetCmd"},
      {"port refused", true, nullptr, 0, "the printer's port did not open"},
      {"answered", true, nullptr, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::FakePrinter printer;
    // Starts from canned answers, then the case's fields override presence, the missing entry
    // point and the open result.
    testing_support::AnswerAsSmallPrinter(printer);
    printer.present = c.present;
    if (c.missingEntryPoint != nullptr) printer.missingEntryPoints.insert(c.missingEntryPoint);
    printer.openResult = c.openResult;
    std::string written;
    // Collects every line the library's prompts write, so the message count can be checked.
    printer_tool::ToolPrompts prompts([&written](std::string_view line) { written += line; });

    printer_link::PortLibrary port(printer.Loader(), prompts);
    printerdata::PrinterCache cache;
    const printer_tool::Reading reading = printer_tool::ReadPrinter(port, cache, false);

    EXPECT_EQ(reading.unreachable, c.unreachable);
    // The library's own message still goes to standard error, once.
    EXPECT_EQ(written, c.present && c.missingEntryPoint == nullptr ? "" : "找不到VarneskDotPrinterUSBPort21.dll文件!\n");
  }
}

}  // namespace
