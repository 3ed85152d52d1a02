// The printer's settings as a file, and back: what an export holds, how a file is read and
// checked, what an import would change, the parameter block it sends and how the printer's
// read-back answers it. All values; the tool does the reading, writing and sending.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "printerdata/printer_cache.h"
#include "settings/settings_page.h"

namespace settings {

inline constexpr char SETTINGS_FILE_FORMAT[] = "printer-settings";
inline constexpr std::int64_t SETTINGS_FILE_VERSION = 1;
// A settings file of the largest printer is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t SETTINGS_FILE_MAX_BYTES = 1 << 20;

struct FileEntry {
  std::int32_t parameter = 0;  // EDS index
  std::string name;            // the row's name, UTF-8; for people only
  std::int32_t value = 0;      // as the printer holds it: -1 is its default
  std::int32_t shown = 0;      // what the row shows: the value, or the default for -1
  std::string text;            // the shown value's option text, or its number
  std::int32_t lower = 0;
  std::int32_t upper = 0;
  std::int32_t defaultValue = 0;
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

struct SettingsFile {
  std::int64_t formatVersion = SETTINGS_FILE_VERSION;
  std::string tool;        // program and version that wrote it
  std::string exportedAt;  // ISO 8601, UTC
  std::string firmware;    // the firmware's version text
  std::int32_t firmwareBuild = 0;
  std::uint32_t descriptionCheckStored = 0;    // the description blob's check value, as stored
  std::uint32_t descriptionCheckComputed = 0;  // and as computed over its data
  std::uint32_t parameterCount = 0;
  std::string parameterTableDigest;
  std::vector<FileEntry> entries;  // one per settings row, in row order
  friend bool operator==(const SettingsFile&, const SettingsFile&) = default;
};

// FNV-1a (32 bits) over the parameter table as the printer sends it: per record the upper
// bound, the lower bound and the default, each 32-bit little-endian. "fnv1a32:" and 8 hex digits.
std::string ParameterTableDigest(std::span<const printerdata::EdsRecord> table);

struct ExportOrigin {
  std::string tool;
  std::string exportedAt;
  std::string firmware;
  std::int32_t firmwareBuild = 0;
};

// The printer's settings as read: one entry per row whose parameter has a record and a value.
// None when the description, the table or the values were not read.
std::optional<SettingsFile> SnapshotSettings(const printerdata::PrinterCache& cache, std::span<const SettingsRow> rows,
                                             const ExportOrigin& origin);

// The file's text: UTF-8 JSON, one key per line, ending in a line break.
std::string WriteSettingsFile(const SettingsFile& file);

// The file, or why it cannot be read as one: not JSON (truncated included), not a settings
// file, an unknown format version, or a field missing or of the wrong kind.
std::variant<SettingsFile, std::string> ReadSettingsFile(std::string_view text);

struct ParameterChange {
  std::int32_t parameter = 0;
  std::string name;
  std::int32_t oldValue = 0;
  std::int32_t newValue = 0;
  std::string oldText;  // "6", "2 薄纸", "default (4)"
  std::string newText;
};

struct ImportPlan {
  // Why the file may not be applied to this printer; when any, nothing is sent.
  std::vector<std::string> refusals;
  // What the person should know but does not stop the import (another firmware, ...).
  std::vector<std::string> notes;
  // Every parameter the file sets, once each, in the file's order, with its row's name.
  std::vector<std::int32_t> parameters;
  std::vector<std::string> names;
  std::vector<ParameterChange> changes;
  // The printer's values as read, and the whole block to send: those with the file's over them.
  std::vector<std::int32_t> current;
  std::vector<std::int32_t> block;

  bool Refused() const { return !refusals.empty(); }
};

// Compares the file with the printer just read. Refuses a file of another model (description
// check value, parameter count, or the bounds and default of a parameter it sets), a file
// that sets a parameter no row of this printer shows or sets one twice differently, and a
// value outside this printer's bounds for its parameter (-1, the default, is always allowed).
// Another firmware (`firmware`, `firmwareBuild`: what this printer runs) is noted, not refused.
ImportPlan PlanImport(const SettingsFile& file, const printerdata::PrinterCache& cache,
                      std::span<const SettingsRow> rows, std::string_view firmware, std::int32_t firmwareBuild);

// "6", "2 薄纸" or "default (4)": a raw value as a person reads it, with the row's texts.
std::string DescribeValue(const printerdata::PrinterCache& cache, std::span<const SettingsRow> rows,
                          std::int32_t parameter, std::int32_t value);

enum class Confirmation { Applied, Unchanged, NotConfirmed };

struct ParameterResult {
  std::int32_t parameter = 0;
  std::string name;
  Confirmation confirmation = Confirmation::NotConfirmed;
  friend bool operator==(const ParameterResult&, const ParameterResult&) = default;
};

// Each parameter the file sets, judged by the values read back after the write: applied when
// a change now reads as its new value, unchanged when an unchanged one still reads as it was,
// not confirmed otherwise, and always when nothing could be read back.
std::vector<ParameterResult> ConfirmImport(const ImportPlan& plan,
                                           const std::optional<std::vector<std::int32_t>>& readBack);

const char* ConfirmationText(Confirmation confirmation);

}  // namespace settings
