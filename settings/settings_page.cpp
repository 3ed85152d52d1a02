#include "settings/settings_page.h"

#include "app/resource_ids.h"
#include "printerdata/parameter_tables.h"
#include "printerdata/text_queries.h"
#include "settings/row_layout.h"
#include "settings/row_model.h"

namespace settings {
namespace {


void FillDropDown(printer_link::PortLibrary& port, ui::WindowOps& page, ui::ControlId id, const RowModel& row) {
  // From the top value down, each at position 0, leaves the list in ascending order.
  for (std::uint32_t j = row.choiceCount; j-- > 0;) {
    const std::int32_t value = row.ChoiceValue(j);
    std::u16string text;
    if (row.UsesOptionTexts()) {
      // A text that did not come back still needs its item, or every later index would
      // stand for the wrong value; its number says which value it is.
      text = printerdata::ReadOptionText(port, OptionTextNumber(row.b, value)).text.value_or(DecimalText(value));
    } else {
      text = DecimalText(value);
    }
    page.ComboInsert(id, 0, text);
  }
  if (row.selection) page.ComboSetCurSel(id, *row.selection);
}

void NoticeAndClose(ui::WindowOps& mainWindow, const std::function<void()>& closeWithOk) {
  mainWindow.AppMessage(SETTINGS_CHANGED_NOTICE);
  closeWithOk();
}

}  // namespace

void BuildSettingsRows(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, ui::WindowOps& page,
                       std::vector<BuiltRow>& rows) {
  printerdata::StartParamRead(port);
  printerdata::ReadRowList(port, cache, 0);
  printerdata::ReadRowList(port, cache, 1);

  const std::size_t n = SettingsRowCount(cache.rowLists);
  const RowLayout layout = ScaledRowLayout(page.Dpi());
  const ui::FontDesc labelFont = RowLabelFont(layout);
  for (std::size_t i = 0; i < n; ++i) {
    const std::u16string text = LabelText(printerdata::ReadItemName(port, static_cast<std::int32_t>(i)).text);
    page.CreateLabel(RowRectsAt(layout, i).label, ROW_LABEL_STYLE, text, labelFont);
  }
  rows.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const ui::ControlId id = DropDownId(i);
    page.CreateDropDown(id, RowRectsAt(layout, i).dropDown, ROW_DROPDOWN_STYLE);
    page.ComboSetDroppedHeight(id, layout.droppedHeight);
    page.ComboSetItemHeight(id, layout.itemHeight);
    const RowModel row = BuildRowModel(cache, i);
    rows.push_back({row.k, row.firstValue, row.choiceCount});
    FillDropDown(port, page, id, row);
  }
}

void SaveSettings(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, const std::vector<BuiltRow>& rows,
                  ui::WindowOps& mainWindow, ui::WindowOps& page, const std::function<void()>& closeWithOk) {
  mainWindow.Enable(IDC_SAVE, false);
  std::vector<RowSelection> selections;
  for (std::size_t i = 0; i < rows.size(); ++i) selections.push_back({rows[i], page.ComboGetCurSel(DropDownId(i))});
  if (!ApplyRowSelections(cache, selections) || !cache.pntParams) {
    mainWindow.Enable(IDC_SAVE, true);
    return;
  }
  port.ControlThenWrite(printer_link::CTRL_SAVE_PARAMS, printer_link::ParameterBlock(*cache.pntParams));
  mainWindow.Enable(IDC_SAVE, true);
  NoticeAndClose(mainWindow, closeWithOk);
}

void RestoreDefaults(printer_link::PortLibrary& port, ui::WindowOps& mainWindow,
                     const std::function<void()>& closeWithOk) {
  mainWindow.Enable(IDC_RESTORE_DEFAULTS, false);
  const ui::Answer answer = mainWindow.OwnedMessage(RESTORE_QUESTION, RESTORE_CAPTION, ui::Buttons::YesNo, ui::Icon::None);
  if (answer != ui::Answer::Yes) {
    mainWindow.Enable(IDC_RESTORE_DEFAULTS, true);
    return;
  }
  port.Control(printer_link::CTRL_RESTORE_DEFAULTS);
  mainWindow.Enable(IDC_RESTORE_DEFAULTS, true);
  NoticeAndClose(mainWindow, closeWithOk);
}

}  // namespace settings
