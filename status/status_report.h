// The status report: the firmware caption of the outer frame and the status text with the
// decoded faults, the identification words and the page totals.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "printerdata/printer_cache.h"

namespace printer_status {

struct FaultEntry {
  std::uint32_t mask;
  std::u16string_view message;          // a format whose "%d" fields take the words below
  std::span<const std::size_t> words;  // status word indices, one per field
};

// The decoded bits of status word 2, in the order they are listed.
std::span<const FaultEntry> FaultTable();
// One fault's message with its fields filled from the words.
std::u16string FaultMessage(const FaultEntry& fault, const printerdata::StatusWordStore& words);
// Word 2 when the latest reply reached it, else 0: the faults the report decodes.
std::uint32_t ReportedFaultBits(const printerdata::StatusWordStore& words, std::int32_t statusWordCount);

// The firmware reply as text: up to its first zero byte, and never more than 511 bytes, the
// most the reply buffer holds beside its terminator. Empty when the text cannot be converted.
std::u16string FirmwareVersionText(std::span<const std::uint8_t> reply);

std::u16string BuildFirmwareCaption(std::u16string_view version, const printerdata::StatusWordStore& words,
                                    std::int32_t statusWordCount);

std::u16string BuildStatusText(const printerdata::StatusWordStore& words, std::int32_t statusWordCount,
                               const printerdata::PrinterId& id);

}  // namespace printer_status
