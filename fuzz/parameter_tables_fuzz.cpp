// The parameter description table, the parameter values and the two row lists, read in
// start-up order: a reply above its capacity leaves its table absent with one message, any
// other becomes exactly the whole elements received, and the row lists hold one entry per
// byte after the count, whatever length the library claimed.
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "printerdata/parameter_tables.h"

namespace {

using printer_link::QueryRequest;

// Whether a table read from `request` came out as it must; counts the message it owes.
template <typename Table, typename ParseOne>
void ExpectTable(const fuzz::FuzzedPort& fuzzed, const QueryRequest& request, const std::optional<Table>& table,
                 std::size_t elementSize, ParseOne parseOne, int& messagesOwed) {
  if (!fuzzed.Opens()) {
    FUZZ_CHECK(!table);
    return;
  }
  const fuzz::ExpectedReply reply = fuzz::Expect(fuzzed.printer, request);
  if (reply.reported > request.capacity) {
    FUZZ_CHECK(!table);
    ++messagesOwed;
    return;
  }
  FUZZ_CHECK(table && table->size() == reply.kept.size() / elementSize);
  if (!table) return;
  fuzz::FuzzInput wire(reply.kept);
  for (const auto& element : *table) FUZZ_CHECK(element == parseOne(wire));
}

void ExpectRowList(const std::vector<std::int32_t>& list, const std::vector<std::uint8_t>& kept) {
  FUZZ_CHECK(list.size() == (kept.size() > 1 ? kept.size() - 1 : 0));
  for (std::size_t j = 0; j < list.size() && j + 1 < kept.size(); ++j) {
    FUZZ_CHECK(list[j] == static_cast<std::int8_t>(kept[j + 1]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  fuzz::FuzzedPort fuzzed(input);
  printerdata::PrinterCache cache;
  printerdata::ReadEdsTable(fuzzed.port, cache);
  printerdata::ReadPntParams(fuzzed.port, cache);
  printerdata::StartParamRead(fuzzed.port);
  printerdata::ReadRowList(fuzzed.port, cache, 0);
  printerdata::ReadRowList(fuzzed.port, cache, 1);

  int messagesOwed = 0;
  ExpectTable(fuzzed, printer_link::QUERY_EDS_TABLE, cache.edsTable, printerdata::EDS_RECORD_SIZE,
              [](fuzz::FuzzInput& wire) {
                printerdata::EdsRecord record;
                record.upperBound = wire.I32();
                record.lowerBound = wire.I32();
                record.defaultValue = wire.I32();
                return record;
              },
              messagesOwed);
  ExpectTable(fuzzed, printer_link::QUERY_PNT_PARAMS, cache.pntParams, printerdata::PNT_VALUE_SIZE,
              [](fuzz::FuzzInput& wire) { return wire.I32(); }, messagesOwed);
  FUZZ_CHECK(fuzzed.messages.count == messagesOwed);

  const printerdata::RowLists& lists = cache.rowLists;
  if (!fuzzed.Opens()) {
    FUZZ_CHECK(lists.rowCount == 0 && lists.edsIndex.empty() && lists.optionBase.empty());
  } else {
    const std::vector<std::uint8_t> list0 = fuzz::Expect(fuzzed.printer, printer_link::QUERY_ROW_LIST(0)).kept;
    const std::vector<std::uint8_t> list1 = fuzz::Expect(fuzzed.printer, printer_link::QUERY_ROW_LIST(1)).kept;
    ExpectRowList(lists.edsIndex, list0);
    ExpectRowList(lists.optionBase, list1);
    // The second list's count byte wins; a list with no count byte gives no rows.
    FUZZ_CHECK(lists.rowCount == (list1.empty() ? 0 : static_cast<std::int8_t>(list1[0])));
  }
  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  return 0;
}
