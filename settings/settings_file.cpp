/*
 * Takes a snapshot of the settings rows into a JSON settings file, reads such a file back with
 * strict per-field checks, and plans and confirms an import against the cached parameter table and
 * values. Data moves from SnapshotSettings to WriteSettingsFile on export, and from
 * ReadSettingsFile to PlanImport and then ConfirmImport on import. The cache is only read. The
 * plan's parameters and names are parallel lists that ConfirmImport walks together, and a plan
 * with any refusal carries an empty block, so nothing in it can be confirmed or sent.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <limits>

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/utf8.h"
#include "printerdata/description_blob.h"

namespace settings {
namespace {

using base::JsonValue;

// The first row that shows parameter k, if any.
const SettingsRow* RowOf(std::span<const SettingsRow> rows, std::int32_t k) {
  // Returns the first row with this index, so a later row on the same parameter is never used for
  // names or texts. A k outside 0..255 cannot equal an 8-bit index and gives nullptr.
  for (const SettingsRow& row : rows) {
    if (row.built.edsIndex == k) return &row;
  }
  return nullptr;
}

// An empty name stands for both a missing row and a row whose name did not come back.
std::string NameOf(const SettingsRow* row) { return row != nullptr && row->name ? base::ToUtf8(*row->name) : ""; }

// The row's text for value v: its choice's text, or the number when v is not among them.
std::string ChoiceText(const SettingsRow* row, std::int32_t v) {
  // The first choice with value v wins. Without a row or a matching choice, the plain decimal is
  // used.
  if (row != nullptr) {
    for (const SettingChoice& choice : row->choices) {
      if (choice.value == v) return base::ToUtf8(choice.text);
    }
  }
  return std::to_string(v);
}

std::string Hex8(std::uint32_t value) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text(8, '0');
  // Fills from the last character backward, shifting four bits each step, so the result always has
  // eight lowercase digits with leading zeros kept. For example, 0x1A gives "0000001a".
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = DIGITS[value & 0xF];
  return text;
}

// Reads the fields of one object, remembering the first that is missing or of the wrong kind.
class Fields {
 public:
  // Holds a reference to the object, which must outlive this reader. `where` prefixes every fault,
  // for example "setting 2: ".
  Fields(const JsonValue& object, std::string where) : object_(object), where_(std::move(where)) {}

  std::string Text(std::string_view key) {
    const JsonValue* value = object_.Find(key);
    if (value != nullptr && value->kind == JsonValue::Kind::Text) return value->text;
    Fault(key, "a text");
    return {};
  }

  std::int64_t Integer(std::string_view key, std::int64_t lowest, std::int64_t highest) {
    const JsonValue* value = object_.Find(key);
    // A value that is not an integer, or lies outside lowest..highest, faults and reads as 0.
    // Parsing then goes on, but only the first fault is kept.
    const std::optional<std::int64_t> number = value == nullptr ? std::nullopt : value->Integer();
    if (number && *number >= lowest && *number <= highest) return *number;
    Fault(key, "an integer from " + std::to_string(lowest) + " to " + std::to_string(highest));
    return 0;
  }

  // The range check makes the narrowing cast exact.
  std::int32_t Int32(std::string_view key) {
    return static_cast<std::int32_t>(Integer(key, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
  }

  const std::string& Fault() const { return fault_; }

 private:
  void Fault(std::string_view key, const std::string& expected) {
    // Later faults are dropped. An example message is setting 2: "value" is missing or is not an
    // integer from -2147483648 to 2147483647.
    if (fault_.empty()) fault_ = where_ + "\"" + std::string(key) + "\" is missing or is not " + expected;
  }

  const JsonValue& object_;
  std::string where_;
  std::string fault_;
};

}  // namespace

// A 32-bit FNV-1a hash over every record, fed as upperBound, lowerBound, defaultValue, each field
// low byte first. Reordering either the records or the fields changes the digest, and an empty
// table yields "fnv1a32:811c9dc5".
std::string ParameterTableDigest(std::span<const printerdata::EdsRecord> table) {
  std::uint32_t hash = 2166136261U;
  const auto feed = [&hash](std::int32_t field) {
    // Negative fields contribute their two's-complement bytes, so -1 feeds four 0xFF bytes.
    const auto bits = static_cast<std::uint32_t>(field);
    for (int b = 0; b < 4; ++b) {
      hash ^= (bits >> (8 * b)) & 0xFF;
      hash *= 16777619U;
    }
  };
  for (const printerdata::EdsRecord& record : table) {
    feed(record.upperBound);
    feed(record.lowerBound);
    feed(record.defaultValue);
  }
  return "fnv1a32:" + Hex8(hash);
}

std::optional<SettingsFile> SnapshotSettings(const printerdata::PrinterCache& cache, std::span<const SettingsRow> rows,
                                             const ExportOrigin& origin) {
  // Without all three tables, no snapshot is made. PlanImport refuses on the same condition.
  if (!cache.edsBlob || !cache.edsTable || !cache.pntParams) return std::nullopt;
  SettingsFile file;
  file.tool = origin.tool;
  file.exportedAt = origin.exportedAt;
  file.firmware = origin.firmware;
  file.firmwareBuild = origin.firmwareBuild;
  // Both check values are kept as read, because PlanImport refuses a file unless both match the
  // target printer's.
  const printerdata::BlobCheck check = printerdata::CheckEdsBlob(*cache.edsBlob);
  file.descriptionCheckStored = check.stored;
  file.descriptionCheckComputed = check.computed;
  file.parameterCount = static_cast<std::uint32_t>(cache.edsTable->size());
  file.parameterTableDigest = ParameterTableDigest(*cache.edsTable);
  // Entries follow the rows' order. A parameter shown by two rows appears twice with equal values,
  // which PlanImport accepts.
  for (const SettingsRow& row : rows) {
    const std::int32_t k = row.built.edsIndex;
    const printerdata::EdsRecord* record = cache.EdsRecordAt(static_cast<std::size_t>(k));
    const std::optional<std::int32_t> shown = cache.ShownValueAt(static_cast<std::size_t>(k));
    // A row without a record or a value has nothing to keep.
    if (record == nullptr || !shown) continue;
    // value is the raw current value and may be -1 for the default. shown is the resolved value,
    // and text labels that shown value.
    file.entries.push_back({k, NameOf(&row), *cache.PntParamAt(static_cast<std::size_t>(k)), *shown,
                            ChoiceText(&row, *shown), record->lowerBound, record->upperBound, record->defaultValue});
  }
  return file;
}

std::string WriteSettingsFile(const SettingsFile& file) {
  base::JsonWriter json;
  json.BeginObject();
  json.Text("format", SETTINGS_FILE_FORMAT);
  json.Number("formatVersion", file.formatVersion);
  json.Text("tool", file.tool);
  json.Text("exportedAt", file.exportedAt);
  json.Text("firmware", file.firmware);
  json.Number("firmwareBuild", file.firmwareBuild);
  json.Number("descriptionCheckStored", file.descriptionCheckStored);
  json.Number("descriptionCheckComputed", file.descriptionCheckComputed);
  json.Number("parameterCount", file.parameterCount);
  json.Text("parameterTableDigest", file.parameterTableDigest);
  json.BeginArray("settings");
  for (const FileEntry& entry : file.entries) {
    json.BeginObject();
    json.Number("parameter", entry.parameter);
    json.Text("name", entry.name);
    json.Number("value", entry.value);
    json.Number("shown", entry.shown);
    json.Text("text", entry.text);
    json.Number("lower", entry.lower);
    json.Number("upper", entry.upper);
    json.Number("default", entry.defaultValue);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Finish();
}

std::variant<SettingsFile, std::string> ReadSettingsFile(std::string_view text) {
  // The size cap is checked before parsing, so oversized input is never parsed.
  if (text.size() > SETTINGS_FILE_MAX_BYTES) return std::string("the file is too large to be a settings file");
  const auto parsed = base::ParseJson(text);
  if (const auto* error = std::get_if<base::JsonError>(&parsed)) {
    return "not a complete JSON document: line " + std::to_string(error->line) + ", column " +
           std::to_string(error->column) + ": " + error->message;
  }
  const JsonValue& root = std::get<JsonValue>(parsed);
  const JsonValue* format = root.Find("format");
  // The format must be a text that is exactly equal, and the version must match, before any other
  // field is looked at.
  if (format == nullptr || format->kind != JsonValue::Kind::Text || format->text != SETTINGS_FILE_FORMAT) {
    return std::string("not a printer settings file (\"format\" is not \"") + SETTINGS_FILE_FORMAT + "\")";
  }
  const JsonValue* version = root.Find("formatVersion");
  const std::optional<std::int64_t> number = version == nullptr ? std::nullopt : version->Integer();
  if (!number) return std::string("the file has no format version");
  if (*number != SETTINGS_FILE_VERSION) {
    return "unknown format version " + version->text + " (this program reads version " +
           std::to_string(SETTINGS_FILE_VERSION) + ")";
  }

  SettingsFile file;
  // The header uses an empty prefix. Every header field is read, and only the first fault is
  // returned.
  Fields header(root, "");
  file.formatVersion = *number;
  file.tool = header.Text("tool");
  file.exportedAt = header.Text("exportedAt");
  file.firmware = header.Text("firmware");
  file.firmwareBuild = header.Int32("firmwareBuild");
  // The UINT32_MAX bound keeps the unsigned cast exact.
  file.descriptionCheckStored = static_cast<std::uint32_t>(header.Integer("descriptionCheckStored", 0, UINT32_MAX));
  file.descriptionCheckComputed = static_cast<std::uint32_t>(header.Integer("descriptionCheckComputed", 0, UINT32_MAX));
  file.parameterCount = static_cast<std::uint32_t>(header.Integer("parameterCount", 0, UINT32_MAX));
  file.parameterTableDigest = header.Text("parameterTableDigest");
  if (!header.Fault().empty()) return header.Fault();

  const JsonValue* settings = root.Find("settings");
  if (settings == nullptr || settings->kind != JsonValue::Kind::Array) {
    return std::string("\"settings\" is missing or is not a list");
  }
  // Settings are numbered from 1 in messages. The first bad setting ends the read, and no partial
  // file is returned.
  for (std::size_t i = 0; i < settings->items.size(); ++i) {
    const std::string where = "setting " + std::to_string(i + 1) + ": ";
    const JsonValue& item = settings->items[i];
    if (item.kind != JsonValue::Kind::Object) return where + "not an object";
    Fields fields(item, where);
    FileEntry entry;
    // Parameters are limited to 0..255, so the index fits an 8-bit row index and the cast is
    // exact.
    entry.parameter = static_cast<std::int32_t>(fields.Integer("parameter", 0, 255));
    entry.name = fields.Text("name");
    entry.value = fields.Int32("value");
    entry.shown = fields.Int32("shown");
    entry.text = fields.Text("text");
    entry.lower = fields.Int32("lower");
    entry.upper = fields.Int32("upper");
    entry.defaultValue = fields.Int32("default");
    if (!fields.Fault().empty()) return fields.Fault();
    file.entries.push_back(std::move(entry));
  }
  return file;
}

// Pairs a number with its choice text. For example, 3 with a choice "High" gives "3 High", and 3
// without a matching choice gives just "3". For -1, the record's default is described the same
// way, or the result is plain "default" with no record.
std::string DescribeValue(const printerdata::PrinterCache& cache, std::span<const SettingsRow> rows,
                          std::int32_t parameter, std::int32_t value) {
  const SettingsRow* row = RowOf(rows, parameter);
  const auto text = [&](std::int32_t v) {
    const std::string label = ChoiceText(row, v);
    const std::string digits = std::to_string(v);
    return label == digits ? digits : digits + " " + label;
  };
  if (value == printerdata::USE_DEFAULT_VALUE) {
    const printerdata::EdsRecord* record = cache.EdsRecordAt(static_cast<std::size_t>(parameter));
    return record == nullptr ? "default" : "default (" + text(record->defaultValue) + ")";
  }
  return text(value);
}

ImportPlan PlanImport(const SettingsFile& file, const printerdata::PrinterCache& cache,
                      std::span<const SettingsRow> rows, std::string_view firmware, std::int32_t firmwareBuild) {
  ImportPlan plan;
  // Without all three tables, the plan is a single refusal with nothing else in it.
  if (!cache.edsBlob || !cache.edsTable || !cache.pntParams) {
    plan.refusals.push_back("the printer's description, parameter table or values were not read");
    return plan;
  }
  const printerdata::BlobCheck check = printerdata::CheckEdsBlob(*cache.edsBlob);
  // Both the stored and the computed check values must match. Refusals are collected rather than
  // returned, so one plan reports every mismatch.
  if (file.descriptionCheckStored != check.stored || file.descriptionCheckComputed != check.computed) {
    plan.refusals.push_back("the file is from another model: its description check value is " +
                            std::to_string(file.descriptionCheckStored) + "/" +
                            std::to_string(file.descriptionCheckComputed) + ", this printer's " +
                            std::to_string(check.stored) + "/" + std::to_string(check.computed));
  }
  const std::vector<printerdata::EdsRecord>& table = *cache.edsTable;
  if (file.parameterCount != table.size()) {
    plan.refusals.push_back("the file is from another model: it describes " + std::to_string(file.parameterCount) +
                            " parameters, this printer " + std::to_string(table.size()));
  }

  // The block starts as the printer's values, so parameters the file does not set are sent back
  // unchanged.
  plan.current = *cache.pntParams;
  plan.block = plan.current;
  for (const FileEntry& entry : file.entries) {
    const std::int32_t k = entry.parameter;
    const std::string what = "parameter " + std::to_string(k) + " (" + entry.name + ")";
    const auto seen = std::find(plan.parameters.begin(), plan.parameters.end(), k);
    // Only accepted parameters are found here. Any refusal clears the plan, so comparing with the
    // file's first entry for k agrees with the accepted one whenever the plan survives.
    if (seen != plan.parameters.end()) {
      // Two rows may show one parameter; the file may hold it twice, but not two ways.
      const FileEntry& first = *std::find_if(file.entries.begin(), file.entries.end(),
                                             [k](const FileEntry& e) { return e.parameter == k; });
      if (first.value != entry.value) plan.refusals.push_back(what + " is set twice, to different values");
      continue;
    }
    const auto index = static_cast<std::size_t>(k);
    const printerdata::EdsRecord* record = cache.EdsRecordAt(index);
    const SettingsRow* row = RowOf(rows, k);
    if (record == nullptr || cache.PntParamAt(index) == nullptr) {
      plan.refusals.push_back("the file is from another model: this printer has no " + what);
      continue;
    }
    // Bounds and default must match exactly, not just contain the file's value.
    if (record->lowerBound != entry.lower || record->upperBound != entry.upper ||
        record->defaultValue != entry.defaultValue) {
      plan.refusals.push_back("the file is from another model: " + what + " has bounds " + std::to_string(entry.lower) +
                              ".." + std::to_string(entry.upper) + " and default " + std::to_string(entry.defaultValue) +
                              " in the file, " + std::to_string(record->lowerBound) + ".." +
                              std::to_string(record->upperBound) + " and default " +
                              std::to_string(record->defaultValue) + " on this printer");
      continue;
    }
    if (row == nullptr) {
      plan.refusals.push_back(what + " is not a setting this printer shows");
      continue;
    }
    // Save's rule: nothing outside the parameter's bounds; -1 asks for the default.
    if (entry.value != printerdata::USE_DEFAULT_VALUE &&
        (entry.value < record->lowerBound || entry.value > record->upperBound)) {
      plan.refusals.push_back(what + ": the value " + std::to_string(entry.value) + " is outside this printer's bounds " +
                              std::to_string(record->lowerBound) + ".." + std::to_string(record->upperBound));
      continue;
    }
    plan.parameters.push_back(k);
    const std::string name = NameOf(row);
    plan.names.push_back(name);
    // old comes from current, which is never modified. Since duplicates are skipped, each
    // parameter yields at most one change.
    const std::int32_t old = plan.current[index];
    if (old != entry.value) {
      plan.block[index] = entry.value;
      plan.changes.push_back({k, name, old, entry.value, DescribeValue(cache, rows, k, old),
                              DescribeValue(cache, rows, k, entry.value)});
    }
  }
  // The parameters and names stay for reporting, but the block is emptied so nothing can be sent.
  if (plan.Refused()) {
    plan.changes.clear();
    plan.block.clear();
    return plan;
  }

  // Only a note, since every parameter the file sets has already matched bounds and default.
  if (file.parameterTableDigest != ParameterTableDigest(table)) {
    plan.notes.push_back("the parameter table differs in parameters the file does not set");
  }
  if (file.firmware != firmware || file.firmwareBuild != firmwareBuild) {
    plan.notes.push_back("the file was exported from firmware " + file.firmware + " b" + std::to_string(file.firmwareBuild) +
                         ", this printer runs " + std::string(firmware) + " b" + std::to_string(firmwareBuild) +
                         "; its parameter table is the same");
  }
  // Counts rows, not parameters, whose parameter has a shown value but is not in the plan. A
  // parameter shown by two rows therefore counts twice.
  std::size_t missing = 0;
  for (const SettingsRow& row : rows) {
    if (cache.ShownValueAt(row.built.edsIndex) &&
        std::find(plan.parameters.begin(), plan.parameters.end(), row.built.edsIndex) == plan.parameters.end()) {
      ++missing;
    }
  }
  if (missing > 0) {
    plan.notes.push_back(std::to_string(missing) + " setting(s) of this printer are not in the file and stay as they are");
  }
  return plan;
}

std::vector<ParameterResult> ConfirmImport(const ImportPlan& plan,
                                           const std::optional<std::vector<std::int32_t>>& readBack) {
  std::vector<ParameterResult> results;
  // parameters and names are parallel lists, so index i names parameter i.
  for (std::size_t i = 0; i < plan.parameters.size(); ++i) {
    const std::int32_t k = plan.parameters[i];
    const auto index = static_cast<std::size_t>(k);
    const bool changed = std::any_of(plan.changes.begin(), plan.changes.end(),
                                     [k](const ParameterChange& c) { return c.parameter == k; });
    Confirmation confirmation = Confirmation::NotConfirmed;
    // A missing or short read-back, or the empty block of a refused plan, leaves NotConfirmed. A
    // match counts as Applied only if the plan listed a change for k.
    if (readBack && index < readBack->size() && index < plan.block.size() && (*readBack)[index] == plan.block[index]) {
      confirmation = changed ? Confirmation::Applied : Confirmation::Unchanged;
    }
    results.push_back({k, plan.names[i], confirmation});
  }
  return results;
}

const char* ConfirmationText(Confirmation confirmation) {
  // No default case: NotConfirmed and any other value fall through to "not confirmed".
  switch (confirmation) {
    case Confirmation::Applied:
      return "applied";
    case Confirmation::Unchanged:
      return "unchanged";
    case Confirmation::NotConfirmed:
      break;
  }
  return "not confirmed";
}

}  // namespace settings
