// The settings page's run-time controls: one label and one drop-down per row, laid out for the
// page's DPI, and the choices read back from them for Save.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "app/resource_ids.h"
#include "settings/settings_page.h"
#include "ui/window_ops.h"

namespace app {

// The drop-down of row `row`.
inline ui::ControlId DropDownId(std::size_t row) { return ROW_DROPDOWN_ID_BASE + static_cast<int>(row); }

// Every label first, then each drop-down with its choices and selection.
void DrawSettingsRows(ui::WindowOps& page, std::span<const settings::SettingsRow> rows);

// What Save needs of each row drawn.
std::vector<settings::BuiltRow> BuiltRows(std::span<const settings::SettingsRow> rows);

// The index each row's drop-down holds, -1 for none, in row order.
std::vector<int> RowSelections(ui::WindowOps& page, std::size_t rowCount);

}  // namespace app
