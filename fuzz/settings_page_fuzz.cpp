// Start-up's parameter reads, the settings page build, Save and Restore defaults over a
// fuzzed printer: one label and one drop-down per row, each filled with its row's choices, the
// library released after every operation; Save sends the save command and then the whole
// table, in which every value is the one read or lies within its record's bounds, and only
// when a row changed; both end with the notice and the close when they acted.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_printer.h"
#include "printerdata/parameter_tables.h"
#include "settings/row_model.h"
#include "settings/settings_page.h"
#include "tests/support/recording_window_ops.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input({data, size});
  const std::uint8_t userPicks = input.U8();  // bit 7: Restore is answered No
  const std::uint16_t pickSeed = input.U16();
  fuzz::FuzzedPort fuzzed(input);
  printerdata::PrinterCache cache;
  printerdata::ReadEdsTable(fuzzed.port, cache);
  printerdata::ReadPntParams(fuzzed.port, cache);

  testing_support::RecordingWindowOps page;
  std::vector<settings::BuiltRow> rows;
  settings::BuildSettingsRows(fuzzed.port, cache, page, rows);

  const std::size_t count = settings::SettingsRowCount(cache.rowLists);
  FUZZ_CHECK(rows.size() == count && page.labels.size() == count && page.combos.size() == count);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const settings::RowModel model = settings::BuildRowModel(cache, i);
    FUZZ_CHECK(rows[i] == (settings::BuiltRow{model.k, model.firstValue, model.choiceCount}));
    const testing_support::ComboState& combo = page.combos[settings::DropDownId(i)];
    FUZZ_CHECK(combo.items.size() == model.choiceCount);
    FUZZ_CHECK(combo.selection == model.selection.value_or(-1));
  }
  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  FUZZ_CHECK(fuzzed.messages.count <= 2);  // at most the two tables' size messages

  // The user moves some drop-downs, anywhere within their lists.
  std::uint32_t state = pickSeed;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    testing_support::ComboState& combo = page.combos[settings::DropDownId(i)];
    state = state * 1103515245u + 12345u;
    if ((userPicks >> (i % 7) & 1) != 0 && !combo.items.empty()) {
      combo.selection = static_cast<int>((state >> 8) % combo.items.size());
    }
  }

  const std::optional<std::vector<std::int32_t>> read = cache.pntParams;
  testing_support::RecordingWindowOps mainWindow;
  fuzzed.printer.calls.clear();
  int closes = 0;
  settings::SaveSettings(fuzzed.port, cache, rows, mainWindow, page, [&] { ++closes; });
  FUZZ_CHECK(mainWindow.enabled[IDC_SAVE]);
  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  // A row changed back by a later row on the same parameter still counts as a change.
  const bool differs = read && cache.pntParams && *read != *cache.pntParams;
  const bool acted = closes == 1;
  FUZZ_CHECK(closes <= 1 && (acted || !differs));
  FUZZ_CHECK(mainWindow.messages.size() == (acted ? 1u : 0u));
  if (acted && !mainWindow.messages.empty()) FUZZ_CHECK(mainWindow.messages.front().text == settings::SETTINGS_CHANGED_NOTICE);

  std::vector<Bytes> sets;
  std::vector<Bytes> writes;
  for (const auto& call : fuzzed.printer.calls) {
    if (call.entryPoint == "UsbPrinterSetCmd") sets.push_back(call.data);
    if (call.entryPoint == "PrinterWriteUsb") writes.push_back(call.data);
  }
  const bool sent = acted && fuzzed.Opens();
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

  testing_support::RecordingWindowOps restoreWindow;
  restoreWindow.answers.push_back((userPicks & 0x80) != 0 ? ui::Answer::No : ui::Answer::Yes);
  const bool yes = (userPicks & 0x80) == 0;
  fuzzed.printer.calls.clear();
  closes = 0;
  settings::RestoreDefaults(fuzzed.port, restoreWindow, [&] { ++closes; });
  FUZZ_CHECK(closes == (yes ? 1 : 0));
  FUZZ_CHECK(restoreWindow.enabled[IDC_RESTORE_DEFAULTS]);
  sets.clear();
  for (const auto& call : fuzzed.printer.calls) {
    if (call.entryPoint == "UsbPrinterSetCmd") sets.push_back(call.data);
  }
  FUZZ_CHECK(sets == (yes && fuzzed.Opens() ? std::vector<Bytes>{FrameBytes(printer_link::CTRL_RESTORE_DEFAULTS)}
                                            : std::vector<Bytes>{}));
  FUZZ_CHECK(fuzzed.printer.loads == fuzzed.printer.releases);
  return 0;
}
