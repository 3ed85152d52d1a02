/*
 * Checks that a scenario text, applied to a printer model that starts as the built-in printer,
 * changes exactly the field each key names. It also checks that a malformed line is refused with a
 * message carrying its line number and text while the model stays equal to the built-in one. Lines
 * are counted from 1 after a leading byte-order mark, with CRLF or LF endings and blank lines
 * counted, and a later line overrides an earlier one. Each GoodLine pairs an accepted line with a
 * predicate run on the model it produced.
 */
#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <functional>

#include "sim/host.h"

namespace {

// Builds expected strings with the same UTF-8 conversion the scenario applies to its text values,
// so comparisons are made in printer text. value() unwraps the result, so a text the converter
// refuses fails the test instead of yielding a string to compare.
std::string Gbk(std::string_view utf8) { return sim::Utf8ToPrinterText(utf8).value(); }

// A line ApplyScenario must accept, and the check the resulting model must pass.
struct GoodLine {
  const char* line;
  std::function<bool(const sim::PrinterModel&)> holds;
};

TEST(simScenario, EachKeyChangesWhatItNames) {
  // Worked cases: "open @3 = 0" keeps the built-in step 1 result 1 and adds step 3, giving
  // {{1,1},{3,0}}. "toner.state = 3" keeps the yield 3000 in the upper half of word 15, giving
  // 3000<<16|3. "toner.printed_a5 = 501" fills the upper half of word 16 above the A4 count 1000.
  // "toner.chip_number = 300" (0x12C) stores bytes 0x2C, 0x01 at offsets 4 and 5. "0x80000000" is
  // taken as the 32-bit pattern, INT32_MIN, and "#" starts a comment.
  const GoodLine cases[] = {
      {"open = 2", [](const auto& p) { return p.openResults == sim::Sequence<std::uint8_t>{{1, 2}}; }},
      {"open @3 = 0", [](const auto& p) { return p.openResults == sim::Sequence<std::uint8_t>{{1, 1}, {3, 0}}; }},
      {"get_result = 0", [](const auto& p) { return p.getResult == 0; }},
      {"latency_ms = 60000", [](const auto& p) { return p.latencyMs == 60000U; }},
      {"reply 17 00 03 = 01 02 0a FF",
       [](const auto& p) { return p.answers.at({0x17, 0x00, 0x03}).at(1).bytes == sim::Bytes{0x01, 0x02, 0x0A, 0xFF}; }},
      {"reply 17 01 05 =", [](const auto& p) { return p.answers.at({0x17, 0x01, 0x05}).at(1).bytes == sim::Bytes{}; }},
      {"length 17 00 04 = 600", [](const auto& p) { return p.answers.at({0x17, 0x00, 0x04}).at(1).length == 600U; }},
      {"reply 170004 @2 = 01",
       [](const auto& p) {
         const auto& steps = p.answers.at({0x17, 0x00, 0x04});
         // A frame the built-in printer has no answer for, given only "@2", gets that single step
         // and no step 1. The two members the line does not set stay empty.
         return steps.size() == 1 && steps.at(2) == sim::FrameAnswer{sim::Bytes{0x01}, {}, {}};
       }},
      {"result 17 00 08 @12 = 0", [](const auto& p) { return p.answers.at({0x17, 0x00, 0x08}).at(12).result == 0; }},
      {"builtin = 0", [](const auto& p) { return !p.builtIn && p.parameters.empty() && !p.rows; }},
      {"params.clear = 1", [](const auto& p) { return p.parameters.empty(); }},
      {"param 3 = 纸张 | 0 | 1 | 1 | -1 | 关闭 / 开启",
       [](const auto& p) {
         // The fields after the name are lower, upper, default and current value, then options
         // split on " / ".
         const sim::Parameter& q = p.parameters.at(3);
         return q.name == Gbk("纸张") && q.lower == 0 && q.upper == 1 && q.defaultValue == 1 && q.value == -1 &&
                q.options == std::vector<std::string>{Gbk("关闭"), Gbk("开启")};
       }},
      {"param 40 = Level | -2 | 3 | 0 | 2", [](const auto& p) { return p.parameters.at(40).options.empty(); }},
      {"param.value 0 = 6", [](const auto& p) { return p.parameters.at(0).value == 6; }},
      {"param.option_base 1 = 250", [](const auto& p) { return p.parameters.at(1).optionBase == 250; }},
      {"rows = 3 1 1", [](const auto& p) { return p.rows == std::vector<int>{3, 1, 1}; }},
      {"option 7 = 黑色 = dark", [](const auto& p) { return p.optionTexts.at(7) == Gbk("黑色 = dark"); }},
      {"item_name 2 = C#", [](const auto& p) { return p.itemNames.at(2) == "C#"; }},
      {"status.word 2 = 0x80000000", [](const auto& p) { return p.statusWords[2] == INT32_MIN; }},
      {"status.word 19 = -1   # comment", [](const auto& p) { return p.statusWords[19] == -1; }},
      {"toner.state = 3", [](const auto& p) { return p.statusWords[15] == static_cast<std::int32_t>(3000U << 16 | 3U); }},
      {"toner.yield = -1", [](const auto& p) { return static_cast<std::uint32_t>(p.statusWords[15]) >> 16 == 0xFFFFU; }},
      {"toner.printed_a5 = 501", [](const auto& p) { return p.statusWords[16] == (1000 | 501 << 16); }},
      {"firmware = V1.07", [](const auto& p) { return p.firmware == "V1.07"; }},
      {"firmware =", [](const auto& p) { return p.firmware.empty(); }},
      {"id = 1 0xab 0 18", [](const auto& p) { return p.printerId == std::array<std::uint32_t, 4>{1, 171, 0, 18}; }},
      {"toner.record 1 = 01 02", [](const auto& p) { return p.tonerRecords[0][1] == 2 && p.tonerRecords[0][2] == 0; }},
      {"toner.raw = 1", [](const auto& p) { return p.tonerRaw; }},
      {"toner.type = 2", [](const auto& p) { return p.tonerRecords[1][2] == 2; }},
      {"toner.chip_number = 300", [](const auto& p) { return p.tonerRecords[1][4] == 0x2C && p.tonerRecords[1][5] == 1; }},
      {"toner.label = 标准", [](const auto& p) { return std::string(reinterpret_cast<const char*>(p.tonerRecords[2].data())) == Gbk("标准"); }},
      {"toner.chip_names = A / B", [](const auto& p) { return p.chipNames == std::vector<std::string>{"A", "B"}; }},
      {"blob = 31 32", [](const auto& p) { return p.blob == sim::Bytes{0x31, 0x32} && !p.blobRaw; }},
      {"blob.raw = FFFF0000", [](const auto& p) { return p.blob == sim::Bytes{0xFF, 0xFF, 0, 0} && p.blobRaw; }},
  };
  // Every case starts from a fresh built-in printer, so no case sees another's changes. An empty
  // returned list means no line was ignored.
  for (const GoodLine& c : cases) {
    sim::PrinterModel printer = sim::BuiltInPrinter();
    EXPECT_TRUE(sim::ApplyScenario(c.line, printer).empty()) << c.line;
    EXPECT_TRUE(c.holds(printer)) << c.line;
  }
}

TEST(simScenario, MalformedLinesAreIgnoredAndNamed) {
  // Boundaries sit beside accepted cases: latency 60000 passes and 60001 fails, status word 19
  // passes and 20 fails, option_base 250 passes and 255 fails. Two options over the range 1..3 are
  // refused, although two options over 0..1 are accepted above.
  const char* cases[] = {
      "open = 256",
      "open 1 = 1",
      "open",
      "= 3",
      "colour = red",
      "get_result = yes",
      "latency_ms = -1",
      "latency_ms = 60001",
      "latency_ms 17 = 1",
      "reply 17 0 = 01",
      "reply 17 00 03 = 0G",
      "reply = 01",
      "length 17 00 03 = -1",
      "reply 17 00 04 @0 = 01",
      "reply 17 00 04 @ = 01",
      "length @2 = 5",
      "open @x = 1",
      "open 17 @2 = 1",
      "result 17 00 04 = 256",
      "builtin = 2",
      "params.clear = 2",
      "param 1 = a | 1",
      "param 256 = a | 0 | 1 | 0 | 0",
      "param 1 = a | 1 | 3 | 1 | 1 | x / y",
      "param 1 = a | one | 3 | 1 | 1",
      "param.value 99 = 1",
      "param.option_base 1 = 255",
      "rows = 1 x",
      "option 256 = x",
      "status.word 20 = 1",
      "status.word 2 = 0x100000000",
      "toner.state = 65536",
      "id = 1 2 3",
      "toner.record 4 = 00",
      "toner.record 1 = 000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20",
      "toner.label = 123456789012345678901234567890",
      "toner.type = 256",
      "blob = 123",
      "firmware = \xFF\xFE",
  };
  for (const char* line : cases) {
    sim::PrinterModel printer = sim::BuiltInPrinter();
    const auto ignored = sim::ApplyScenario(line, printer);
    ASSERT_EQ(ignored.size(), 1U) << line;
    EXPECT_EQ(ignored[0].rfind("scenario: ignored line 1: " + std::string(line) + " (", 0), 0U) << ignored[0];
    EXPECT_TRUE(printer == sim::BuiltInPrinter()) << line;
  }
}

TEST(simScenario, LinesAreNumberedAndLaterLinesWin) {
  sim::PrinterModel printer = sim::BuiltInPrinter();
  // After the byte-order mark, the lines run 1 "# a demo", 2 "open = 2", 3 blank, 4 "open = 3", 5
  // "nonsense", 6 "open = 0x04". So the blank line is counted, CRLF is split like LF, and the last
  // open, written in hex, sets step 1 to 4.
  const auto ignored = sim::ApplyScenario("\xEF\xBB\xBF# a demo\r\nopen = 2\n\nopen = 3\r\nnonsense\nopen = 0x04", printer);
  ASSERT_EQ(ignored.size(), 1U);
  EXPECT_EQ(ignored[0], "scenario: ignored line 5: nonsense (expected key = value)");
  EXPECT_EQ(printer.openResults.at(1), 4);
}

}  // namespace

namespace {

// One converter serves every text of a scenario; a text it refused must not spoil the next.
TEST(simScenario, TextAfterAnUnconvertibleOneConverts) {
  sim::PrinterModel printer = sim::BuiltInPrinter();
  // The first value has convertible text before the bad bytes. The second line must still convert
  // whole, and only the first is reported as ignored.
  const auto ignored = sim::ApplyScenario("firmware = 打\xFF\xFE\nfirmware = 打印机\n", printer);
  EXPECT_EQ(ignored.size(), 1U);
  EXPECT_EQ(printer.firmware, Gbk("打印机"));
}

}  // namespace
