// Start-up's parameter reads, the settings rows, Save and Restore defaults over a fuzzed
// printer: one row per row the lists describe, each offering its model's values in ascending
// order and preselecting its shown value, the library released after every operation; Save
// sends the save command and then the whole table, in which every value is the one read or
// lies within its record's bounds, and only when a row changed; both end with the notice when
// they reached the printer, and otherwise say so, Save keeping the values read; both leave
// their command available again.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "printerdata/parameter_tables.h"
#include "settings/row_model.h"
#include "settings/settings_page.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FrameBytes(const printer_link::ControlFrame& frame) { return {frame.begin(), frame.end()}; }

std::vector<std::int32_t> Values(const Bytes& block) {
  std::vector<std::int32_t> values;
  for (std::size_t i = 0; i + 4 <= block.size(); i += 4) {
    values.push_back(static_cast<std::int32_t>(block[i] | block[i + 1] << 8 | block[i + 2] << 16 |
                                               static_cast<std::uint32_t>(block[i + 3]) << 24));
  }
  return values;
}

// The frames of one entry point sent since the calls were last cleared.
std::vector<Bytes> Sent(const testing_support::FakePrinter& printer, const char* entryPoint) {
  std::vector<Bytes> frames;
  for (const auto& call : printer.calls) {
    if (call.entryPoint == entryPoint) frames.push_back(call.data);
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  const std::uint8_t userPicks = input.U8();  // bit 7: Restore is answered No
  const std::uint16_t pickSeed = input.U16();
  fuzz::FuzzedPort fuzzed(input);
  fuzz::MessageCounter& told = fuzzed.messages;
  printerdata::PrinterCache cache;
  printerdata::ReadEdsTable(fuzzed.port, cache);
  printerdata::ReadPntParams(fuzzed.port, cache);

  fuzzed.printer.calls.clear();
  const std::optional<std::vector<settings::SettingsRow>> built = settings::BuildSettingsRows(fuzzed.port, cache);
  FUZZ_CHECK(built.has_value());  // nothing here stops start-up
  if (!built) return 0;
  const std::vector<settings::SettingsRow>& rows = *built;

  FUZZ_CHECK(rows.size() == settings::SettingsRowCount(cache.rowLists));
  std::size_t textQueries = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const settings::RowModel model = settings::BuildRowModel(cache, i);
    FUZZ_CHECK(rows[i].built == (settings::BuiltRow{model.k, model.firstValue, model.choiceCount}));
    FUZZ_CHECK(rows[i].label == settings::LabelText(rows[i].name));
    FUZZ_CHECK(rows[i].choices.size() == model.choiceCount);
    for (std::uint32_t j = 0; j < std::min<std::size_t>(rows[i].choices.size(), model.choiceCount); ++j) {
      FUZZ_CHECK(rows[i].choices[j].value == model.ChoiceValue(j));
      if (!model.UsesOptionTexts()) FUZZ_CHECK(rows[i].choices[j].text == settings::DecimalText(model.ChoiceValue(j)));
    }
    FUZZ_CHECK(rows[i].selection == model.selection);
    if (model.UsesOptionTexts()) textQueries += model.choiceCount;
  }
  // One item name per row, and one text per choice of a row that shows option texts.
  std::size_t nameQueries = 0;
  std::size_t optionTextQueries = 0;
  for (const Bytes& frame : Sent(fuzzed.printer, "UsbPrinterGetCmd")) {
    nameQueries += frame.at(1) == printer_link::GROUP_ITEM_NAME;
    optionTextQueries += frame.at(1) == printer_link::GROUP_OPTION_TEXT;
  }
  FUZZ_CHECK(nameQueries == (fuzzed.Opens() ? rows.size() : 0));
  FUZZ_CHECK(optionTextQueries == (fuzzed.Opens() ? textQueries : 0));
  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  FUZZ_CHECK(told.count <= 2);  // at most the two tables' size messages

  // The user moves some drop-downs, anywhere within their lists; the rest keep the shown value.
  std::vector<settings::BuiltRow> builtRows;
  std::vector<int> selections;
  std::uint32_t state = pickSeed;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    builtRows.push_back(rows[i].built);
    int selection = rows[i].selection.value_or(-1);
    state = state * 1103515245u + 12345u;
    if ((userPicks >> (i % 7) & 1) != 0 && !rows[i].choices.empty()) {
      selection = static_cast<int>((state >> 8) % rows[i].choices.size());
    }
    selections.push_back(selection);
  }

  const std::optional<std::vector<std::int32_t>> read = cache.pntParams;
  fuzzed.printer.calls.clear();
  const int toldBeforeSave = told.count;
  const settings::SaveOutcome saved = settings::SaveSettings(fuzzed.port, cache, builtRows, selections);
  FUZZ_CHECK(told.available[prompts::Command::SaveSettings]);
  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  // A row changed back by a later row on the same parameter still counts as a change.
  const bool differs = read && cache.pntParams && *read != *cache.pntParams;
  const bool acted = saved != settings::SaveOutcome::Unchanged;
  const bool sent = saved == settings::SaveOutcome::Sent;
  FUZZ_CHECK(acted || !differs);
  FUZZ_CHECK(!acted || sent == fuzzed.Opens());
  // Not sent: the values stay as read, so a second Save would send the same block.
  if (saved == settings::SaveOutcome::NotSent) FUZZ_CHECK(cache.pntParams == read);
  FUZZ_CHECK(told.count - toldBeforeSave == (acted ? 1 : 0));
  if (acted && !told.texts.empty()) {
    FUZZ_CHECK(told.texts.back() == (sent ? std::u16string(settings::SETTINGS_CHANGED_NOTICE)
                                          : std::u16string(settings::SETTINGS_NOT_SAVED_MESSAGE)));
  }

  const std::vector<Bytes> sets = Sent(fuzzed.printer, "UsbPrinterSetCmd");
  const std::vector<Bytes> writes = Sent(fuzzed.printer, "PrinterWriteUsb");
  FUZZ_CHECK(sets == (sent ? std::vector<Bytes>{FrameBytes(printer_link::CTRL_SAVE_PARAMS)} : std::vector<Bytes>{}));
  FUZZ_CHECK(writes.size() == (sent ? 1u : 0u));
  if (!writes.empty() && read) {
    const std::vector<std::int32_t> block = Values(writes.front());
    FUZZ_CHECK(writes.front().size() == 4 * read->size() && block.size() == read->size());
    for (std::size_t k = 0; k < std::min(block.size(), read->size()); ++k) {
      if (block[k] == (*read)[k]) continue;
      const printerdata::EdsRecord* record = cache.EdsRecordAt(k);
      FUZZ_CHECK(record != nullptr);
      if (record != nullptr) FUZZ_CHECK(block[k] >= record->lowerBound && block[k] <= record->upperBound);
    }
  }

  const bool yes = (userPicks & 0x80) == 0;
  told.restoreAnswer = yes;
  fuzzed.printer.calls.clear();
  const std::size_t toldBeforeRestore = told.texts.size();
  const settings::RestoreOutcome restored = settings::RestoreDefaults(fuzzed.port);
  FUZZ_CHECK(restored == (!yes                ? settings::RestoreOutcome::Declined
                           : fuzzed.Opens()    ? settings::RestoreOutcome::Sent
                                               : settings::RestoreOutcome::NotSent));
  FUZZ_CHECK(told.available[prompts::Command::RestoreDefaults]);
  const std::vector<std::u16string> expectedTexts =
      !yes ? std::vector<std::u16string>{settings::RESTORE_QUESTION}
      : fuzzed.Opens()
          ? std::vector<std::u16string>{settings::RESTORE_QUESTION, settings::SETTINGS_CHANGED_NOTICE}
          : std::vector<std::u16string>{settings::RESTORE_QUESTION, settings::DEFAULTS_NOT_RESTORED_MESSAGE};
  FUZZ_CHECK(std::vector<std::u16string>(told.texts.begin() + static_cast<std::ptrdiff_t>(toldBeforeRestore),
                                         told.texts.end()) == expectedTexts);
  FUZZ_CHECK(Sent(fuzzed.printer, "UsbPrinterSetCmd") ==
             (yes && fuzzed.Opens() ? std::vector<Bytes>{FrameBytes(printer_link::CTRL_RESTORE_DEFAULTS)}
                                    : std::vector<Bytes>{}));
  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  return 0;
}
