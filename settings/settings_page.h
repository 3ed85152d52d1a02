// The settings page's rows, and the main window's Save and Restore defaults that act on them.
#pragma once

#include <functional>
#include <vector>

#include "app/resource_ids.h"
#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "settings/save_comparison.h"
#include "ui/window_ops.h"

namespace settings {

inline constexpr char16_t SETTINGS_CHANGED_NOTICE[] = u"成功修改打印机设置,程序自动关闭!";
inline constexpr char16_t RESTORE_QUESTION[] = u"请确认是否恢复出厂默认值!";
inline constexpr char16_t RESTORE_CAPTION[] = u"恢复出厂默认值提示!";

// The drop-down of row `row`.
inline ui::ControlId DropDownId(std::size_t row) { return ROW_DROPDOWN_ID_BASE + static_cast<int>(row); }

// Reads the row lists and builds one label and drop-down per row on `page`; `rows` receives
// what Save needs of each row built, in row order.
void BuildSettingsRows(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, ui::WindowOps& page,
                       std::vector<BuiltRow>& rows);

// Both end, when they acted, with the notice and `closeWithOk`. `mainWindow` holds the buttons
// and shows the boxes; `page` holds the drop-downs.
void SaveSettings(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, const std::vector<BuiltRow>& rows,
                  ui::WindowOps& mainWindow, ui::WindowOps& page, const std::function<void()>& closeWithOk);
void RestoreDefaults(printer_link::PortLibrary& port, ui::WindowOps& mainWindow,
                     const std::function<void()>& closeWithOk);

}  // namespace settings
