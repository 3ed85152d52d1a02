/*
 * Reads the printer's parameter tables into PrinterCache, each read its own port operation through
 * Run. ReadTable serves the EDS table and the point parameters: it queries, refuses a reply longer
 * than the capacity with a diagnostic, and otherwise parses it. The parsers read consecutive
 * 32-bit integers through ByteReader and drop trailing bytes that do not fill a record. Row lists
 * replace one of two vectors chosen by k. When the library is missing or the port refuses, no
 * callback runs and the cache keeps what it had.
 */
#include "printerdata/parameter_tables.h"

#include "base/byte_reader.h"
#include "base/text_format.h"

namespace printerdata {
namespace {

constexpr char16_t kEdsTableTooBig[] = u"Error too big! EDS_LMT_SIZE:%d";
constexpr char16_t kPntParamsTooBig[] = u"pnt size:%d too big than sz:%d";

// One query of a whole table: a reply above the capacity is refused with its message and the
// table stays as it was; otherwise the parsed reply becomes the table.
template <typename Table, typename Parse>
void ReadTable(printer_link::PortLibrary& port, const printer_link::QueryRequest& request, std::optional<Table>& table,
               Parse parse, auto reportTooBig) {
  port.Run([&](printer_link::PortSession& session) {
    const printer_link::Reply reply = session.Query(request);
    // PortSession::Query has already cut the bytes to the capacity, so without this check an
    // overlong reply would be parsed truncated.
    if (reply.reportedLength > request.capacity) {
      port.Prompts().DescriptionDiagnostic(reportTooBig(reply.reportedLength));
      return;
    }
    table = parse(reply.bytes);
  });
}

}  // namespace

std::vector<EdsRecord> ParseEdsTable(std::span<const std::uint8_t> reply) {
  // Integer division rounds down, so a trailing partial record is dropped and the reader stays
  // within whole records.
  std::vector<EdsRecord> records(reply.size() / EDS_RECORD_SIZE);
  base::ByteReader reader(reply);
  for (EdsRecord& record : records) {
    record.upperBound = reader.I32();
    record.lowerBound = reader.I32();
    record.defaultValue = reader.I32();
  }
  return records;
}

std::vector<std::int32_t> ParsePntParams(std::span<const std::uint8_t> reply) {
  // Rounds down as in ParseEdsTable, so a trailing partial value is ignored.
  std::vector<std::int32_t> values(reply.size() / PNT_VALUE_SIZE);
  base::ByteReader reader(reply);
  for (std::int32_t& value : values) value = reader.I32();
  return values;
}

// k 0 replaces edsIndex; any other k replaces optionBase.
void ApplyRowListReply(RowLists& lists, int k, std::span<const std::uint8_t> reply) {
  // An empty reply has no count byte: no rows.
  lists.rowCount = reply.empty() ? 0 : static_cast<std::int8_t>(reply[0]);
  std::vector<std::int32_t> entries;
  if (reply.size() > 1) {
    entries.reserve(reply.size() - 1);
    // Each entry is sign-extended from one byte: 0x80 becomes -128.
    for (std::uint8_t byte : reply.subspan(1)) entries.push_back(static_cast<std::int8_t>(byte));
  }
  (k == 0 ? lists.edsIndex : lists.optionBase) = std::move(entries);
}

void ReadEdsTable(printer_link::PortLibrary& port, PrinterCache& cache) {
  ReadTable(port, printer_link::QUERY_EDS_TABLE, cache.edsTable, ParseEdsTable,
            [](std::uint32_t length) { return base::Format(kEdsTableTooBig, {length}); });
}

void ReadPntParams(printer_link::PortLibrary& port, PrinterCache& cache) {
  ReadTable(port, printer_link::QUERY_PNT_PARAMS, cache.pntParams, ParsePntParams, [](std::uint32_t length) {
    return base::Format(kPntParamsTooBig, {length, printer_link::QUERY_PNT_PARAMS.capacity});
  });
}

// Neither the port state nor the control result is returned to the caller.
void StartParamRead(printer_link::PortLibrary& port) { port.Control(printer_link::CTRL_PARAM_READ_START); }

// Unlike ReadTable, no capacity check: whatever bytes fit in the buffer become the list.
void ReadRowList(printer_link::PortLibrary& port, PrinterCache& cache, int k) {
  port.Run([&](printer_link::PortSession& session) {
    // Only the bytes within the buffer are kept, whatever length the library reports.
    const printer_link::Reply reply = session.Query(printer_link::QUERY_ROW_LIST(k));
    ApplyRowListReply(cache.rowLists, k, reply.bytes);
  });
}

}  // namespace printerdata
