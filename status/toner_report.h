// The toner cartridge report: the chip records' check, and the report text, caption, life
// warning and life bar drawn from the records and the cartridge counters of the status words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "printerdata/printer_cache.h"

namespace printer_status {

inline constexpr char16_t TONER_LIFE_WARNING[] = u"硒鼓寿命将到!\r\n请更换原厂硒鼓!";

// Polynomial 0x8005, register 0, each byte's bits taken least significant first into a
// left-shifting register; no final exclusive-or or reversal.
std::uint16_t ChipCrc16(std::span<const std::uint8_t> bytes);

struct ChipRecordCheck {
  std::uint16_t computed = 0;  // over bytes 0 to 29
  std::uint16_t stored = 0;    // bytes 30 and 31, little-endian
  bool Passed() const { return computed == stored; }
};

// Record z, 1 to 3; none for any other z.
std::optional<ChipRecordCheck> CheckChipRecord(const printerdata::TonerChipRecords& records, int z);
// The diagnostic shown for a record that fails its check.
std::u16string ChipCheckMessage(int z, const ChipRecordCheck& check);

std::uint16_t ChipNumber(const printerdata::TonerChipRecords& records);
// The option text that names the chip. Only its low 8 bits reach the printer, so the sum may
// wrap freely.
std::int32_t ChipNameTextNumber(std::int32_t chipNameBase, const printerdata::TonerChipRecords& records);

// The cartridge counters of status words 15 and 16.
struct TonerCounters {
  std::uint16_t tonerState = 0;     // 0: nothing to report
  std::int16_t cartridgeYield = 0;  // rated life in A4 pages
  std::uint16_t printedA4 = 0;
  std::int16_t printedA5 = 0;
  // A4 pages plus half the A5 pages, rounded down.
  std::int32_t PagesUsed() const;
};
TonerCounters ReadTonerCounters(const printerdata::StatusWordStore& words);

// The state line of a cartridge whose state is not 0.
std::u16string TonerStateMessage(std::uint16_t state);
// A, B, C, or a blank for an unknown cartridge type.
char16_t CartridgeLetter(const printerdata::TonerChipRecords& records);
// The label text of record 3.
std::u16string ChipLabel(const printerdata::TonerChipRecords& records);

// Whether the cartridge has reached its rated life; depends on the status words alone.
bool TonerLifeWarning(const printerdata::StatusWordStore& words);

struct TonerView {
  std::u16string report;   // the report text
  std::u16string caption;  // the report's frame
  bool lifeWarning = false;
  std::int32_t barMaximum = 0;  // the bar runs from 0
  std::int32_t barPosition = 0;

  // What the texts are made of, for faces that show figures rather than the texts.
  TonerCounters counters;
  // Pages the cartridge has left before its rated life; 0 once it has reached it.
  std::int32_t pagesLeft = 0;
  char16_t cartridgeLetter = u' ';
  std::uint16_t chipNumber = 0;
  std::u16string label;
  std::array<ChipRecordCheck, printerdata::TONER_RECORD_COUNT> chipChecks{};
};

// `chipName` is used only when chipNameBase is not 0; when it is none there as well, the chip
// number stands in its place, as it does for a printer that names no chips.
TonerView BuildTonerReport(const printerdata::TonerChipRecords& records, const printerdata::StatusWordStore& words,
                           std::int32_t chipNameBase, const std::optional<std::u16string>& chipName);

}  // namespace printer_status
