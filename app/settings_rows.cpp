/*
 * Turns the settings rows found at start-up into labels and drop-downs on the settings page, and
 * reads the drop-downs back for Save. Row i's drop-down always has the id DropDownId(i), so
 * RowSelections and BuiltRows line up with the drawn rows by index.
 */
#include "app/settings_rows.h"

#include "app/row_layout.h"

namespace app {

void DrawSettingsRows(ui::WindowOps& page, std::span<const settings::SettingsRow> rows) {
  const RowLayout layout = ScaledRowLayout(page.Dpi());
  const ui::FontDesc labelFont = RowLabelFont(layout);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    page.CreateLabel(RowRectsAt(layout, i).label, ROW_LABEL_STYLE, rows[i].label, labelFont);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ui::ControlId id = DropDownId(i);
    page.CreateDropDown(id, RowRectsAt(layout, i).dropDown, ROW_DROPDOWN_STYLE);
    page.ComboSetDroppedHeight(id, layout.droppedHeight);
    page.ComboSetItemHeight(id, layout.itemHeight);
    // From the top value down, each at position 0, leaves the list in ascending order.
    const std::vector<settings::SettingChoice>& choices = rows[i].choices;
    // For choices 10, 20, 30 the inserts go 30, then 20, then 10, each at position 0, giving 10,
    // 20, 30.
    for (std::size_t j = choices.size(); j-- > 0;) page.ComboInsert(id, 0, choices[j].text);
    // A row without a selection leaves its drop-down empty, which RowSelections reads back as -1.
    if (rows[i].selection) page.ComboSetCurSel(id, *rows[i].selection);
  }
}

std::vector<settings::BuiltRow> BuiltRows(std::span<const settings::SettingsRow> rows) {
  std::vector<settings::BuiltRow> built;
  for (const settings::SettingsRow& row : rows) built.push_back(row.built);
  return built;
}

std::vector<int> RowSelections(ui::WindowOps& page, std::size_t rowCount) {
  std::vector<int> selections;
  for (std::size_t i = 0; i < rowCount; ++i) selections.push_back(page.ComboGetCurSel(DropDownId(i)));
  return selections;
}

}  // namespace app
