// A printer that answers a status refresh, for the status page's tests at either level.
#pragma once

#include <cstdint>

#include "link/frames.h"
#include "printerdata/printer_cache.h"
#include "tests/support/bytes.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/toner_records.h"

namespace testing_support {

// A whole status reply: word 0 (the sensors), the cartridge counters of words 15 and 16, the
// chip-name base of word 19; besides them build 35, totals 12873 and 11420, every other word 0.
inline Bytes StatusReply(std::uint32_t word0, std::uint32_t word15, std::uint32_t word16, std::uint32_t chipNameBase) {
  Bytes reply(printer_link::QUERY_STATUS_WORDS.capacity, 0);
  PutWord(reply, 0, word0);
  PutWord(reply, 4 * 14, 35);
  PutWord(reply, 4 * 15, word15);
  PutWord(reply, 4 * 16, word16);
  PutWord(reply, 4 * 17, 12873);
  PutWord(reply, 4 * 18, 11420);
  PutWord(reply, 4 * 19, chipNameBase);
  return reply;
}

// A healthy printer: paper at the feed and the first exit, cartridge A rated for 3000 pages
// with 1000 A4 and 501 A5 pages printed, firmware V1.08, identification 1, 171, 0, 18, chip 100
// labelled "VT-210H", and chip names from 200 (text 300 names it "VT-210H").
inline void AnswerStatusRefresh(FakePrinter& printer) {
  printer.Answer(printer_link::QUERY_STATUS_WORDS, StatusReply(0x6000, 3000u << 16, 1000 | 501u << 16, 200));
  printer.Answer(printer_link::QUERY_FIRMWARE_VERSION, Ascii(std::string_view("V1.08\0", 6)));
  Bytes id(16, 0);
  PutWord(id, 0, 1);
  PutWord(id, 4, 171);
  PutWord(id, 12, 18);
  printer.Answer(printer_link::QUERY_PRINTER_ID, id);
  const printerdata::TonerChipRecords records = TonerRecords(0, 100, "VT-210H");
  printer.Answer(printer_link::QUERY_TONER_CHIPS, Bytes(records.begin(), records.end()));
  printer.Answer(printer_link::QUERY_OPTION_TEXT(300), Ascii(std::string_view("VT-210H\0", 8)));
}

// Chip records 1 and 3 that fail their checks, and words saying the cartridge has printed its
// rated 3000 pages: a toner report with two diagnostics and the life warning.
inline void AnswerSpoiledChipsOfAWornCartridge(FakePrinter& printer, printerdata::PrinterCache& cache) {
  printerdata::TonerChipRecords records = TonerRecords(0, 100, "VT-210H");
  records[0] ^= 0xFF;   // record 1
  records[95] ^= 0xFF;  // record 3's stored value
  printer.Answer(printer_link::QUERY_TONER_CHIPS, Bytes(records.begin(), records.end()));
  cache.statusWords.emplace();
  (*cache.statusWords)[15] = static_cast<std::int32_t>(3000u << 16);
  (*cache.statusWords)[16] = 3000;
}

}  // namespace testing_support
