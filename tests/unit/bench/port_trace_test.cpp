/*
 * Feeds a mixed trace through PortCallLines, which keeps the five call lines and drops the
 * scenario and state notes. ParsePortCalls then turns each kept line into an entry point, its hex
 * bytes and its capacity.
 */
#include "bench/port_trace.h"

#include <gtest/gtest.h>

namespace {

using bench::EntryPoint;

// The replay must make the very calls the program made, or the library's share it reports is
// that of other calls.
TEST(benchPortTrace, CallLinesParseBackIntoTheirCalls) {
  // The CRLF ending and the trailing "-> result" must both be stripped, and a call with no bytes
  // before the arrow parses to an empty byte list.
  const std::string trace =
      "OpenUSBPort -> 1\n"
      "scenario: ignored line 4: open = yes (expected a number 0 to 255)\n"
      "UsbPrinterGetCmd 17 01 FF capacity=512 length=600 -> 0\r\n"
      "UsbPrinterSetCmd 18 00 03 03 04 05 06 07 -> 1\n"
      "state: ignored 3 saved values for 12 parameters\n"
      "PrinterWriteUsb 01 00 00 00 FF FF FF FF -> 1\n"
      "PrinterWriteUsb -> 1\n";
  const auto lines = bench::PortCallLines(trace);
  ASSERT_EQ(lines.size(), 5U);
  const auto calls = bench::ParsePortCalls(lines);
  ASSERT_EQ(calls.size(), 5U);

  EXPECT_EQ(calls[0].entry, EntryPoint::OpenUSBPort);
  EXPECT_TRUE(calls[0].bytes.empty());
  EXPECT_EQ(calls[1].entry, EntryPoint::UsbPrinterGetCmd);
  EXPECT_EQ(calls[1].bytes, (std::vector<std::uint8_t>{0x17, 0x01, 0xFF}));
  // The capacity comes from capacity=, not from the larger length=600 on the same line.
  EXPECT_EQ(calls[1].capacity, 512);
  EXPECT_EQ(calls[2].entry, EntryPoint::UsbPrinterSetCmd);
  EXPECT_EQ(calls[2].bytes, (std::vector<std::uint8_t>{0x18, 0x00, 0x03, 0x03, 0x04, 0x05, 0x06, 0x07}));
  EXPECT_EQ(calls[3].entry, EntryPoint::PrinterWriteUsb);
  EXPECT_EQ(calls[3].bytes, (std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(calls[4].entry, EntryPoint::PrinterWriteUsb);
  EXPECT_TRUE(calls[4].bytes.empty());
}

}  // namespace
