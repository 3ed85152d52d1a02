// The parameter description table, the current values and the settings row lists.
#pragma once

#include <cstdint>
#include <span>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"

namespace printerdata {

inline constexpr std::size_t EDS_RECORD_SIZE = 12;
inline constexpr std::size_t PNT_VALUE_SIZE = 4;

// Pure parsers of whole replies; a trailing partial element is dropped.
std::vector<EdsRecord> ParseEdsTable(std::span<const std::uint8_t> reply);
std::vector<std::int32_t> ParsePntParams(std::span<const std::uint8_t> reply);
// Applies a row-list reply to `lists`: rowCount from byte 0 (0 for an empty reply), and list
// k (0 or 1) from the bytes after it, each sign-extended.
void ApplyRowListReply(RowLists& lists, int k, std::span<const std::uint8_t> reply);

// Reply longer than its capacity: message, table left as it was.
void ReadEdsTable(printer_link::PortLibrary& port, PrinterCache& cache);
void ReadPntParams(printer_link::PortLibrary& port, PrinterCache& cache);
void StartParamRead(printer_link::PortLibrary& port);
void ReadRowList(printer_link::PortLibrary& port, PrinterCache& cache, int k);

}  // namespace printerdata
