#include "printerdata/description_blob.h"

#include <array>

#include "base/byte_reader.h"
#include "base/text_format.h"

namespace printerdata {
namespace {

// The two byte tables of the table-driven MODBUS routine. Each pair is one entry of the
// reflected 0xA001 table: the high-order table holds its low byte, the low-order table its
// high byte; built here from the polynomial rather than copied.
struct ModbusTables {
  std::array<std::uint8_t, 256> high{};
  std::array<std::uint8_t, 256> low{};
};

constexpr ModbusTables MakeModbusTables() {
  ModbusTables tables;
  for (unsigned index = 0; index < 256; ++index) {
    unsigned crc = index;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1;
    tables.high[index] = static_cast<std::uint8_t>(crc & 0xFFu);
    tables.low[index] = static_cast<std::uint8_t>(crc >> 8);
  }
  return tables;
}

constexpr ModbusTables kModbus = MakeModbusTables();
static_assert(kModbus.high[0] == 0x00 && kModbus.high[1] == 0xC1 && kModbus.high[2] == 0x81 && kModbus.high[3] == 0x40);
static_assert(kModbus.low[0] == 0x00 && kModbus.low[1] == 0xC0 && kModbus.low[2] == 0xC1 && kModbus.low[3] == 0x01);

constexpr char16_t kTooBig[] = u"eds size:%d too big than %d!";
constexpr char16_t kDataBad[] = u"eds data bad!";
constexpr char16_t kCheckValues[] = u"cr:0x%x 0x%x";

}  // namespace

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes) {
  std::uint8_t hi = 0xFF;
  std::uint8_t lo = 0xFF;
  for (std::uint8_t b : bytes) {
    const auto index = static_cast<std::uint8_t>(hi ^ b);
    hi = static_cast<std::uint8_t>(lo ^ kModbus.high[index]);
    lo = kModbus.low[index];
  }
  // The routine's own return value is hi:lo; the standard CRC is its byte swap.
  return static_cast<std::uint16_t>(lo << 8 | hi);
}

BlobCheck CheckEdsBlob(std::span<const std::uint8_t> blob) {
  BlobCheck check;
  if (blob.size() < EDS_BLOB_MIN_SIZE) return check;
  const std::size_t dataLength = blob.size() - 4;
  check.computed = Crc16Modbus(blob.first(dataLength));
  base::ByteReader tail(blob.subspan(dataLength));
  check.stored = tail.U32();
  // The check value is always the last four bytes, so for a length that is not whole words
  // the data and the check value still never overlap.
  check.passed = check.stored == check.computed;
  return check;
}

std::uint8_t ReadEdsBlob(printer_link::PortLibrary& port, PrinterCache& cache, const BlobFileWriter& writeFile) {
  std::uint8_t result = 0;
  std::uint8_t opened = 0;
  const printer_link::PortState state = port.Run(
      [&](printer_link::PortSession& session) {
        const printer_link::Reply reply = session.Query(printer_link::QUERY_EDS_BLOB);
        const std::uint32_t length = reply.reportedLength;
        if (length < EDS_BLOB_MIN_SIZE) return;
        if (length > EDS_BLOB_MAX_SIZE) {
          port.Prompts().DescriptionDiagnostic(base::Format(kTooBig, {length, EDS_BLOB_MAX_SIZE}));
          return;
        }
        result = reply.result;
        cache.edsBlob = reply.bytes;
        const BlobCheck check = CheckEdsBlob(*cache.edsBlob);
        if (!check.passed) {
          port.Prompts().DescriptionDiagnostic(kDataBad);
          port.Prompts().DescriptionDiagnostic(base::Format(kCheckValues, {check.computed, check.stored}));
        }
        if (writeFile) writeFile(*cache.edsBlob);
      },
      &opened);
  if (state == printer_link::PortState::Refused) return opened;
  return result;
}

}  // namespace printerdata
