// The description blob read at start-up and its check: whatever the printer sends, a blob is
// kept only at 4 to 512 bytes, exactly as received, dat.bin gets exactly it, and the check
// agrees with a plain bitwise CRC-16/MODBUS.
#include <optional>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "printerdata/description_blob.h"

namespace {

std::uint16_t BitwiseModbus(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

void ExpectSoundCheck(std::span<const std::uint8_t> blob) {
  const printerdata::BlobCheck check = printerdata::CheckEdsBlob(blob);
  if (blob.size() < printerdata::EDS_BLOB_MIN_SIZE) {
    FUZZ_CHECK(!check.passed);
    return;
  }
  const std::size_t data = blob.size() - 4;
  FUZZ_CHECK(check.computed == BitwiseModbus(blob.first(data)));
  fuzz::FuzzInput tail(blob.subspan(data));
  FUZZ_CHECK(check.stored == tail.U32());
  FUZZ_CHECK(check.passed == (check.stored == check.computed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExpectSoundCheck({data, size});

  fuzz::FuzzInput input({data, size});
  fuzz::FuzzedPort fuzzed(input);
  printerdata::PrinterCache cache;
  int writes = 0;
  std::vector<std::uint8_t> written;
  const std::uint8_t result = printerdata::ReadEdsBlob(fuzzed.port, cache, [&](std::span<const std::uint8_t> blob) {
    ++writes;
    written.assign(blob.begin(), blob.end());
  });

  if (!fuzzed.Opens()) {
    FUZZ_CHECK(result == fuzzed.printer.openResult);
    FUZZ_CHECK(!cache.edsBlob && writes == 0 && fuzzed.messages.count == 0);
    return 0;
  }
  const fuzz::ExpectedReply reply = fuzz::Expect(fuzzed.printer, printer_link::QUERY_EDS_BLOB);
  if (reply.reported < printerdata::EDS_BLOB_MIN_SIZE || reply.reported > printerdata::EDS_BLOB_MAX_SIZE) {
    FUZZ_CHECK(result == 0);
    FUZZ_CHECK(!cache.edsBlob && writes == 0);
    FUZZ_CHECK(fuzzed.messages.count == (reply.reported > printerdata::EDS_BLOB_MAX_SIZE ? 1 : 0));
    return 0;
  }
  FUZZ_CHECK(result == reply.result);
  FUZZ_CHECK(cache.edsBlob && *cache.edsBlob == reply.kept);
  FUZZ_CHECK(writes == 1 && written == reply.kept);
  ExpectSoundCheck(reply.kept);
  // A failed check says so twice (what failed, then the two values); a passed one says nothing.
  FUZZ_CHECK(fuzzed.messages.count == (printerdata::CheckEdsBlob(reply.kept).passed ? 0 : 2));
  return 0;
}
