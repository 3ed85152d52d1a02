/*
 * Checks how printer settings are snapshotted into a settings file, written to and read back from
 * JSON text, planned as an import against a printer's cached tables, and confirmed by a read-back.
 * Each test starts from one fake printer cache (Printer) and two rows (Rows), so the exported
 * file, the plan and the verdicts can be traced by hand from those values. Plan passes the same
 * firmware and build as kOrigin, so only tests that change the file's firmware or the printer's
 * table expect notes.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "printerdata/description_blob.h"
#include "settings/row_model.h"

namespace {

using printerdata::EdsRecord;
using settings::Confirmation;
using settings::FileEntry;
using settings::SettingsFile;
using settings::SettingsRow;

// Three parameters: 0 density 1..7 default 4 (at -1), 1 toner saving 0..1 with texts, and
// 2 paper 0..4 default 0 with texts, which no row shows.
printerdata::PrinterCache Printer() {
  // The blob is four bytes, then their Modbus CRC-16 with the low byte first, then two zero bytes;
  // the file's description check must equal the value CheckEdsBlob reads as stored here.
  printerdata::PrinterCache cache;
  std::vector<std::uint8_t> blob{'b', 'l', 'o', 'b', 0, 0, 0, 0};
  const std::uint16_t crc = printerdata::Crc16Modbus(std::span(blob).first(4));
  blob[4] = static_cast<std::uint8_t>(crc);
  blob[5] = static_cast<std::uint8_t>(crc >> 8);
  cache.edsBlob = blob;
  // Records are {upper bound, lower bound, default}, the field order the digest test edits:
  // density 1..7 default 4, toner saving 0..1 default 0, paper 0..4 default 0.
  cache.edsTable = std::vector<EdsRecord>{{7, 1, 4}, {1, 0, 0}, {4, 0, 0}};
  // Raw values: -1 leaves density at its default, which the rows and the file show as 4.
  cache.pntParams = std::vector<std::int32_t>{-1, 1, 3};
  return cache;
}

std::vector<SettingsRow> Rows() {
  // Built as parameter 0, first value 1, seven values; selection 3 is the fourth choice, value 4,
  // the default that -1 stands for.
  SettingsRow density{u"浓度", u"浓度:", {0, 1, 7}, {}, 3};
  for (std::int32_t v = 1; v <= 7; ++v) density.choices.push_back({v, settings::DecimalText(v)});
  // Parameter 1 with values 0 and 1, each with an option text; selection 1 is the printer's value
  // 1.
  SettingsRow saving{u"省墨", u"省墨:", {1, 0, 2}, {{0, u"关闭"}, {1, u"开启"}}, 1};
  return {density, saving};
}

// Firmware V1.08 build 35 matches what Plan passes as the printer's, so an unchanged export draws
// no firmware note.
const settings::ExportOrigin kOrigin{"printer-status 1.0.0.1", "2026-12-12T20:00:00Z", "V1.08", 35};

// The snapshot exists here because the cache holds both tables; the test that resets pntParams
// shows the empty case.
SettingsFile Exported() { return *settings::SnapshotSettings(Printer(), Rows(), kOrigin); }

settings::ImportPlan Plan(const SettingsFile& file, const printerdata::PrinterCache& cache = Printer()) {
  return settings::PlanImport(file, cache, Rows(), "V1.08", 35);
}

TEST(SettingsFileTest, ExportKeepsEachRowsRawValueAndReadsBackUnchanged) {
  const SettingsFile file = Exported();
  // The count is the number of records, three, not the two rows.
  EXPECT_EQ(file.parameterCount, 3u);
  EXPECT_EQ(file.descriptionCheckStored, printerdata::CheckEdsBlob(*Printer().edsBlob).stored);
  EXPECT_EQ(file.parameterTableDigest, "fnv1a32:133bb502");
  // Density keeps its raw -1 beside the 4 it shows, and toner saving stores its option text as the
  // shown text.
  const std::vector<FileEntry> expected{{0, "浓度", -1, 4, "4", 1, 7, 4}, {1, "省墨", 1, 1, "开启", 0, 1, 0}};
  EXPECT_EQ(file.entries, expected);

  const std::string text = settings::WriteSettingsFile(file);
  const auto read = settings::ReadSettingsFile(text);
  ASSERT_TRUE(std::holds_alternative<SettingsFile>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<SettingsFile>(read), file);
  // The raw -1 reaches the JSON text itself, not only the parsed struct.
  EXPECT_NE(text.find("\"value\": -1"), std::string::npos);
}

TEST(SettingsFileTest, ARowWithoutItsParameterIsLeftOutAndNothingIsMadeWithoutTheTables) {
  std::vector<SettingsRow> rows = Rows();
  // Parameter 9 has no record in the three-record table, so this row yields no entry rather than a
  // failure.
  rows.push_back({u"多余", u"多余:", {9, 0, 0}, {}, std::nullopt});
  EXPECT_EQ(settings::SnapshotSettings(Printer(), rows, kOrigin)->entries.size(), 2u);
  printerdata::PrinterCache cache = Printer();
  // Without the printer's values there is nothing to snapshot, so no file is made at all.
  cache.pntParams.reset();
  EXPECT_FALSE(settings::SnapshotSettings(cache, Rows(), kOrigin));
}

TEST(SettingsFileTest, TheDigestCoversEveryFieldOfEveryRecord) {
  // An empty table hashes to the 32-bit FNV-1a offset basis, the hash of no bytes.
  EXPECT_EQ(settings::ParameterTableDigest({}), "fnv1a32:811c9dc5");
  const std::vector<EdsRecord> table{{7, 1, 4}, {1, 0, 0}, {4, 0, 0}};
  const std::string digest = settings::ParameterTableDigest(table);
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (int field = 0; field < 3; ++field) {
      // Adding 256 keeps each field's low byte, so a differing digest shows the higher bytes of
      // every field of every record are hashed.
      std::vector<EdsRecord> changed = table;
      (field == 0 ? changed[i].upperBound : field == 1 ? changed[i].lowerBound : changed[i].defaultValue) += 256;
      EXPECT_NE(settings::ParameterTableDigest(changed), digest) << i << " " << field;
    }
  }
}

TEST(SettingsFileTest, RefusesFilesThatAreNotWholeSettingsFilesOfThisVersion) {
  const std::string good = settings::WriteSettingsFile(Exported());
  // Replaces the first occurrence in a copy of the good file; failing when the text is absent
  // keeps a case from silently testing the unchanged file.
  const auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Settings are numbered from 1 in messages, so edits to the first "value": 1 or "parameter": 1
  // hit the second setting; 4294967297 is 2^32 + 1, which would read as 1 if cut to 32 bits, and
  // the empty fragment is found in any message, so that case checks only the refusal.
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"empty", "", "not a complete JSON document"},
      {"truncated", good.substr(0, good.size() / 2), "not a complete JSON document"},
      {"last brace lost", good.substr(0, good.rfind('}')), "not a complete JSON document"},
      {"another document", "{\"reachable\": true}", "not a printer settings file"},
      {"unknown version", replaced("\"formatVersion\": 1", "\"formatVersion\": 2"), "unknown format version 2"},
      {"version as text", replaced("\"formatVersion\": 1", "\"formatVersion\": \"1\""), "no format version"},
      {"missing header field", replaced("\"parameterCount\": 3,", ""), "\"parameterCount\" is missing"},
      {"value not a number", replaced("\"value\": -1", "\"value\": \"-1\""), "setting 1: \"value\""},
      {"value beyond 32 bits", replaced("\"value\": 1", "\"value\": 4294967297"), "setting 2: \"value\""},
      {"fractional value", replaced("\"value\": 1", "\"value\": 1.5"), "setting 2: \"value\""},
      {"parameter beyond 255", replaced("\"parameter\": 1", "\"parameter\": 256"), "setting 2: \"parameter\""},
      {"settings not a list", replaced("\"settings\": [", "\"settings\": {\"x\": ["), ""},
  };
  for (const auto& c : cases) {
    const auto read = settings::ReadSettingsFile(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.name;
    EXPECT_NE(std::get<std::string>(read).find(c.says), std::string::npos) << c.name << ": " << std::get<std::string>(read);
  }
  // One byte past SETTINGS_FILE_MAX_BYTES is refused even though it holds only spaces.
  EXPECT_TRUE(std::holds_alternative<std::string>(settings::ReadSettingsFile(std::string(settings::SETTINGS_FILE_MAX_BYTES + 1, ' '))));
}

TEST(SettingsFileTest, ThePlanSetsTheFilesValuesOverThePrintersAndDescribesEachChange) {
  SettingsFile file = Exported();
  // Density goes from the printer's default to 6, and toner saving from 1 to 0.
  file.entries[0].value = 6;
  file.entries[1].value = 0;
  printerdata::PrinterCache cache = Printer();
  const settings::ImportPlan plan = Plan(file, cache);
  ASSERT_FALSE(plan.Refused());
  // Only the parameters whose values change are listed.
  EXPECT_EQ(plan.parameters, (std::vector<std::int32_t>{0, 1}));
  // Parameter 2 shows in no row: the printer's own value goes back with the block.
  EXPECT_EQ(plan.block, (std::vector<std::int32_t>{6, 0, 3}));
  ASSERT_EQ(plan.changes.size(), 2u);
  // Old and new texts show -1 as the default with its value, and a value with an option text as
  // the number followed by the text.
  EXPECT_EQ(plan.changes[0].oldText, "default (4)");
  EXPECT_EQ(plan.changes[0].newText, "6");
  EXPECT_EQ(plan.changes[1].oldText, "1 开启");
  EXPECT_EQ(plan.changes[1].newText, "0 关闭");
  EXPECT_TRUE(plan.notes.empty());

  // Back to the default: -1 goes out as -1.
  cache.pntParams = std::vector<std::int32_t>{6, 1, 3};
  const settings::ImportPlan back = Plan(Exported(), cache);
  EXPECT_EQ(back.block, (std::vector<std::int32_t>{-1, 1, 3}));
  ASSERT_EQ(back.changes.size(), 1u);
  EXPECT_EQ(back.changes[0].newText, "default (4)");

  // A file exported from the same printer plans nothing.
  EXPECT_TRUE(Plan(Exported()).changes.empty());
}

TEST(SettingsFileTest, RefusesAnotherModelAndValuesOutsideTheBoundsWhole) {
  using Change = std::function<void(SettingsFile&, printerdata::PrinterCache&)>;
  // Each fault alone must refuse the plan: the stored check's low bit flipped, a fourth record on
  // the printer, bounds or default unlike the printer's, parameter 7 beyond its three records,
  // parameter 2 which matches its record but no row, values past 1..7 or 0..1, INT32_MIN, and one
  // parameter given 1 and then 0.
  const struct {
    const char* name;
    Change change;
    const char* says;
  } cases[] = {
      {"description check", [](SettingsFile& f, auto&) { f.descriptionCheckStored ^= 1; }, "another model"},
      {"parameter count", [](SettingsFile&, auto& c) { c.edsTable->push_back({1, 0, 0}); }, "describes 3 parameters"},
      {"bounds", [](SettingsFile& f, auto&) { f.entries[1].upper = 2; }, "has bounds 0..2"},
      {"default", [](SettingsFile& f, auto&) { f.entries[0].defaultValue = 5; }, "default 5 in the file"},
      {"parameter this printer lacks", [](SettingsFile& f, auto&) { f.entries[1].parameter = 7; }, "has no parameter 7"},
      {"parameter no row shows", [](SettingsFile& f, auto&) { f.entries[1] = {2, "纸张", 1, 1, "1", 0, 4, 0}; },
       "not a setting this printer shows"},
      {"above the upper bound", [](SettingsFile& f, auto&) { f.entries[0].value = 8; }, "outside this printer's bounds 1..7"},
      {"below the lower bound", [](SettingsFile& f, auto&) { f.entries[1].value = -2; }, "the value -2 is outside"},
      {"int32 extreme", [](SettingsFile& f, auto&) { f.entries[0].value = INT32_MIN; }, "outside"},
      {"set twice differently",
       [](SettingsFile& f, auto&) {
         f.entries.push_back(f.entries[1]);
         f.entries.back().value = 0;
       },
       "set twice"},
  };
  for (const auto& c : cases) {
    SettingsFile file = Exported();
    file.entries[0].value = 6;  // a change that would be sent but for the fault
    printerdata::PrinterCache cache = Printer();
    c.change(file, cache);
    const settings::ImportPlan plan = Plan(file, cache);
    ASSERT_TRUE(plan.Refused()) << c.name;
    // A refusal empties the whole plan, even density's otherwise valid change to 6.
    EXPECT_TRUE(plan.block.empty()) << c.name;
    EXPECT_TRUE(plan.changes.empty()) << c.name;
    EXPECT_NE(plan.refusals[0].find(c.says), std::string::npos) << c.name << ": " << plan.refusals[0];
  }
}

TEST(SettingsFileTest, AnotherFirmwareWithTheSameTableIsSaidNotRefused) {
  SettingsFile file = Exported();
  file.firmware = "V1.07";
  // Dropping toner saving leaves one of the printer's settings out of the file, which the second
  // note counts.
  file.entries.pop_back();
  file.entries.push_back(file.entries[0]);  // twice, the same way: as two rows of one parameter
  const settings::ImportPlan plan = Plan(file);
  EXPECT_FALSE(plan.Refused());
  // The repeated density entry is planned once.
  EXPECT_EQ(plan.parameters, (std::vector<std::int32_t>{0}));
  ASSERT_EQ(plan.notes.size(), 2u);
  // A different firmware with the same table is only a note, naming both versions and builds.
  EXPECT_NE(plan.notes[0].find("firmware V1.07 b35, this printer runs V1.08 b35"), std::string::npos) << plan.notes[0];
  EXPECT_NE(plan.notes[1].find("1 setting(s) of this printer are not in the file"), std::string::npos) << plan.notes[1];

  // A table that differs only where the file sets nothing is said as well.
  printerdata::PrinterCache cache = Printer();
  (*cache.edsTable)[2].defaultValue = 1;
  // Record 2 is covered by no entry, so the digest mismatch is a note while every covered record
  // still agrees.
  const settings::ImportPlan other = Plan(Exported(), cache);
  EXPECT_FALSE(other.Refused());
  ASSERT_EQ(other.notes.size(), 1u);
  EXPECT_NE(other.notes[0].find("parameter table differs"), std::string::npos);
}

TEST(SettingsFileTest, TheReadBackJudgesEachParameter) {
  SettingsFile file = Exported();
  file.entries[0].value = 6;
  const settings::ImportPlan plan = Plan(file);
  // Collects only the verdicts, one per setting of the file, density first.
  const auto verdicts = [&](const std::optional<std::vector<std::int32_t>>& readBack) {
    std::vector<Confirmation> out;
    for (const auto& result : settings::ConfirmImport(plan, readBack)) out.push_back(result.confirmation);
    return out;
  };
  using enum Confirmation;
  // Density read back as 6 was applied; toner saving, which the plan did not change, reads back
  // its 1.
  EXPECT_EQ(verdicts(std::vector<std::int32_t>{6, 1, 3}), (std::vector{Applied, Unchanged}));
  // A printer that kept its values, one that changed another, a short read-back and none.
  EXPECT_EQ(verdicts(std::vector<std::int32_t>{-1, 1, 3}), (std::vector{NotConfirmed, Unchanged}));
  // A value the plan left alone that reads back different is not confirmed.
  EXPECT_EQ(verdicts(std::vector<std::int32_t>{6, 0, 3}), (std::vector{Applied, NotConfirmed}));
  // A read-back too short to reach parameter 1 leaves toner saving unconfirmed.
  EXPECT_EQ(verdicts(std::vector<std::int32_t>{6}), (std::vector{Applied, NotConfirmed}));
  EXPECT_EQ(verdicts(std::nullopt), (std::vector{NotConfirmed, NotConfirmed}));
  // Each result carries the setting's name even when nothing was read back.
  EXPECT_EQ(settings::ConfirmImport(plan, std::nullopt)[1].name, "省墨");
}

}  // namespace
