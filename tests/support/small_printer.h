// A small healthy printer for tests that run the whole start-up: a checked blob, one
// parameter (bounds 0 to 2, value 1) with option texts, one settings row, status words with
// no fault, firmware, identification and sealed toner records.
#pragma once

#include "link/frames.h"
#include "printerdata/description_blob.h"
#include "tests/support/bytes.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/toner_records.h"

namespace testing_support {

inline constexpr std::int32_t SMALL_PRINTER_OPTION_BASE = 10;

inline void AnswerAsSmallPrinter(FakePrinter& printer) {
  using namespace printer_link;
  Bytes blob{'b', 'l', 'o', 'b', 0, 0, 0, 0};
  const std::uint16_t crc = printerdata::Crc16Modbus(std::span(blob).first(4));
  PutWord(blob, 4, crc);
  printer.Answer(QUERY_EDS_BLOB, blob);

  Bytes table(12, 0);
  PutWord(table, 0, 2);  // upper
  PutWord(table, 4, 0);  // lower
  PutWord(table, 8, 0);  // default
  printer.Answer(QUERY_EDS_TABLE, table);
  printer.Answer(QUERY_PNT_PARAMS, {1, 0, 0, 0});

  Bytes words(80, 0);
  PutWord(words, 4 * 14, 35);
  PutWord(words, 4 * 15, 3000u << 16);
  PutWord(words, 4 * 16, 1000);
  printer.Answer(QUERY_STATUS_WORDS, words);
  printer.Answer(QUERY_FIRMWARE_VERSION, Ascii(std::string_view("V1.08\0", 6)));
  printer.Answer(QUERY_PRINTER_ID, Bytes(16, 0x11));
  Bytes records(96, 0);
  SealTonerRecords(records);
  printer.Answer(QUERY_TONER_CHIPS, records);

  printer.Answer(QUERY_ROW_LIST(0), {1, 0});
  printer.Answer(QUERY_ROW_LIST(1), {1, SMALL_PRINTER_OPTION_BASE});
  printer.Answer(QUERY_ITEM_NAME(0), Ascii("Density"));
  for (std::int32_t v = 0; v <= 2; ++v) {
    printer.Answer(QUERY_OPTION_TEXT(SMALL_PRINTER_OPTION_BASE + v), Ascii(std::string("Level") + char('0' + v)));
  }
}

}  // namespace testing_support
