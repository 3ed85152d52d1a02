#include "settings/settings_page.h"

#include "printerdata/parameter_tables.h"
#include "printerdata/text_queries.h"
#include "settings/row_model.h"

namespace settings {
namespace {

using prompts::StartupStep;

std::vector<SettingChoice> ReadChoices(printer_link::PortLibrary& port, const RowModel& row) {
  // Asked from the top value down, as the page has always asked for them.
  std::vector<SettingChoice> choices(row.choiceCount);
  for (std::uint32_t j = row.choiceCount; j-- > 0;) {
    const std::int32_t value = row.ChoiceValue(j);
    // A text that did not come back still needs its item, or every later index would stand
    // for the wrong value; its number says which value it is.
    choices[j] = {value, row.UsesOptionTexts()
                             ? printerdata::ReadOptionText(port, OptionTextNumber(row.b, value)).text.value_or(DecimalText(value))
                             : DecimalText(value)};
  }
  return choices;
}

void Notice(printer_link::PortLibrary& port) { port.Prompts().SettingsChanged(SETTINGS_CHANGED_NOTICE); }

}  // namespace

std::optional<std::vector<SettingsRow>> BuildSettingsRows(printer_link::PortLibrary& port,
                                                          printerdata::PrinterCache& cache) {
  prompts::Prompts& prompts = port.Prompts();
  if (!prompts.StartupReached({StartupStep::RowLists})) return std::nullopt;
  printerdata::StartParamRead(port);
  printerdata::ReadRowList(port, cache, 0);
  printerdata::ReadRowList(port, cache, 1);

  const std::size_t n = SettingsRowCount(cache.rowLists);
  const int total = static_cast<int>(n);
  std::vector<SettingsRow> rows(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!prompts.StartupReached({StartupStep::ItemNames, static_cast<int>(i), total})) return std::nullopt;
    rows[i].name = printerdata::ReadItemName(port, static_cast<std::int32_t>(i)).text;
    rows[i].label = LabelText(rows[i].name);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!prompts.StartupReached({StartupStep::OptionTexts, static_cast<int>(i), total})) return std::nullopt;
    const RowModel model = BuildRowModel(cache, i);
    rows[i].built = {model.k, model.firstValue, model.choiceCount};
    rows[i].selection = model.selection;
    rows[i].choices = ReadChoices(port, model);
  }
  return rows;
}

SaveOutcome SaveSettings(printer_link::PortLibrary& port, printerdata::PrinterCache& cache,
                         std::span<const BuiltRow> rows, std::span<const int> selections) {
  prompts::Prompts& prompts = port.Prompts();
  prompts.CommandAvailable(prompts::Command::SaveSettings, false);
  std::vector<RowSelection> chosen;
  for (std::size_t i = 0; i < rows.size(); ++i) chosen.push_back({rows[i], i < selections.size() ? selections[i] : -1});
  // The values the printer still holds: a Save that does not reach it must leave them, so the
  // comparison of a second Save sees the same differences and sends the same block.
  std::optional<std::vector<std::int32_t>> before = cache.pntParams;
  if (!ApplyRowSelections(cache, chosen) || !cache.pntParams) {
    prompts.CommandAvailable(prompts::Command::SaveSettings, true);
    return SaveOutcome::Unchanged;
  }
  const printer_link::PortState sent =
      port.ControlThenWrite(printer_link::CTRL_SAVE_PARAMS, printer_link::ParameterBlock(*cache.pntParams));
  prompts.CommandAvailable(prompts::Command::SaveSettings, true);
  if (sent != printer_link::PortState::Open) {
    cache.pntParams = std::move(before);
    prompts.PrinterUnreachable(SETTINGS_NOT_SAVED_MESSAGE);
    return SaveOutcome::NotSent;
  }
  Notice(port);
  return SaveOutcome::Sent;
}

RestoreOutcome RestoreDefaults(printer_link::PortLibrary& port) {
  prompts::Prompts& prompts = port.Prompts();
  prompts.CommandAvailable(prompts::Command::RestoreDefaults, false);
  if (!prompts.ConfirmRestoreDefaults(RESTORE_QUESTION, RESTORE_CAPTION)) {
    prompts.CommandAvailable(prompts::Command::RestoreDefaults, true);
    return RestoreOutcome::Declined;
  }
  const printer_link::PortState sent = port.Control(printer_link::CTRL_RESTORE_DEFAULTS);
  prompts.CommandAvailable(prompts::Command::RestoreDefaults, true);
  if (sent != printer_link::PortState::Open) {
    prompts.PrinterUnreachable(DEFAULTS_NOT_RESTORED_MESSAGE);
    return RestoreOutcome::NotSent;
  }
  Notice(port);
  return RestoreOutcome::Sent;
}

}  // namespace settings
