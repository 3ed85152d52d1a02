// The settings page's rows, and Save and Restore defaults that act on them. The rows are
// values; a face lays them out and reads back which choice each row holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "settings/save_comparison.h"

namespace settings {

inline constexpr char16_t SETTINGS_CHANGED_NOTICE[] = u"成功修改打印机设置,程序自动关闭!";
inline constexpr char16_t RESTORE_QUESTION[] = u"请确认是否恢复出厂默认值!";
inline constexpr char16_t RESTORE_CAPTION[] = u"恢复出厂默认值提示!";
inline constexpr char16_t SETTINGS_NOT_SAVED_MESSAGE[] = u"未能连接打印机,设置未保存!";
inline constexpr char16_t DEFAULTS_NOT_RESTORED_MESSAGE[] = u"未能连接打印机,未恢复默认值!";

struct SettingChoice {
  std::int32_t value = 0;
  std::u16string text;
  friend bool operator==(const SettingChoice&, const SettingChoice&) = default;
};

struct SettingsRow {
  std::optional<std::u16string> name;  // the item name; none when it did not come back
  std::u16string label;                // the name with its colon, as the page shows it
  BuiltRow built;                      // the parameter and the values offered
  std::vector<SettingChoice> choices;  // ascending, built.firstValue on
  std::optional<int> selection;        // the shown value among the choices
};

// Sends CTRL_PARAM_READ_START, reads the row lists, one item name per row and the option texts
// of each row. Tells the prompts before each step and row; none when they stop it there.
std::optional<std::vector<SettingsRow>> BuildSettingsRows(printer_link::PortLibrary& port,
                                                          printerdata::PrinterCache& cache);

enum class SaveOutcome {
  Unchanged,  // no row differs from its parameter: nothing was sent
  Sent,       // CTRL_SAVE_PARAMS and the whole block were handed to the port; the notice was given
  // The library was missing or the port did not open: nothing was sent, the stored values are
  // as before, so a second Save sends the same block; the person was told.
  NotSent,
};
// `selections` holds each row's chosen index, -1 for none, in row order.
SaveOutcome SaveSettings(printer_link::PortLibrary& port, printerdata::PrinterCache& cache,
                         std::span<const BuiltRow> rows, std::span<const int> selections);

enum class RestoreOutcome {
  Declined,  // the person said no: nothing was sent
  Sent,      // CTRL_RESTORE_DEFAULTS was handed to the port; the notice was given
  NotSent,   // the library was missing or the port did not open; the person was told
};
RestoreOutcome RestoreDefaults(printer_link::PortLibrary& port);

}  // namespace settings
