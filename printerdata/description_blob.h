// The description blob: read once at start-up, checked with CRC-16/MODBUS, kept in the cache
// and copied to dat.bin.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"

namespace printerdata {

inline constexpr std::size_t EDS_BLOB_MIN_SIZE = 4;
inline constexpr std::size_t EDS_BLOB_MAX_SIZE = 512;
inline constexpr char DAT_FILE_NAME[] = "dat.bin";

// CRC-16/MODBUS as the standard states it (0x4B37 over "123456789").
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes);

struct BlobCheck {
  std::uint16_t computed = 0;  // over bytes 0 .. L-5
  std::uint32_t stored = 0;    // the last four bytes, little-endian
  bool passed = false;
  friend bool operator==(const BlobCheck&, const BlobCheck&) = default;
};

// Pure. The CRC covers the first L-4 bytes and the check value is the last four, whatever L
// is, so the two never overlap. A blob shorter than 4 bytes has no check value and fails.
BlobCheck CheckEdsBlob(std::span<const std::uint8_t> blob);

// Receives the blob to keep as dat.bin; a failure to write is the writer's to ignore.
using BlobFileWriter = std::function<void(std::span<const std::uint8_t> blob)>;

// Returns UsbPrinterGetCmd's result when a blob of 4 to 512 bytes was stored; 0 when the
// library is missing or the reply is too short or too long; OpenUSBPort's result when the
// port did not open. An empty writer writes no file.
std::uint8_t ReadEdsBlob(printer_link::PortLibrary& port, PrinterCache& cache, const BlobFileWriter& writeFile);

}  // namespace printerdata
