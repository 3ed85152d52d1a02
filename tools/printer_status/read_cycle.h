// One read of the printer, the same operations the monitor window runs at start-up, with a
// page that keeps what the window would show instead of showing it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "ui/dpi.h"
#include "ui/window_ops.h"

namespace printer_tool {

// The status page without a window: control texts and the life bar are kept, boxes that only
// report go to the message sink, and the life warning is remembered.
class HeadlessPage final : public ui::WindowOps {
 public:
  explicit HeadlessPage(ui::MessageSink& messages) : messages_(messages) {}

  std::u16string Text(ui::ControlId id) const;
  bool lifeWarningShown = false;
  int barMaximum = 0;
  int barPosition = 0;

  // The settings rows as they would be built: label texts in order, and each drop-down.
  struct DropDown {
    std::vector<std::u16string> items;
    int selection = -1;
  };
  std::vector<std::u16string> labels;
  std::map<ui::ControlId, DropDown> dropDowns;

  // No screen: the rows' geometry is never shown, so the unscaled figures serve.
  int Dpi() override { return ui::STANDARD_DPI; }
  void AppMessage(std::u16string_view text) override { messages_.AppMessage(text); }
  ui::Answer OwnedMessage(std::u16string_view text, std::optional<std::u16string_view> caption, ui::Buttons buttons,
                          ui::Icon icon) override;
  void SetText(ui::ControlId id, std::u16string_view text) override { texts_[id] = std::u16string(text); }
  void Show(ui::ControlId, bool) override {}
  void Enable(ui::ControlId, bool) override {}
  void ComboInsert(ui::ControlId id, int index, std::u16string_view text) override;
  void ComboSetCurSel(ui::ControlId id, int index) override;
  int ComboGetCurSel(ui::ControlId id) override { return dropDowns[id].selection; }
  void ComboSetItemHeight(ui::ControlId, int) override {}
  void ComboSetDroppedHeight(ui::ControlId, int) override {}
  void ProgressSetRange(ui::ControlId, int, int high) override { barMaximum = high; }
  void ProgressSetStep(ui::ControlId, int) override {}
  void ProgressSetPos(ui::ControlId, int position) override { barPosition = position; }
  void CreateLabel(ui::Rect, std::uint32_t, std::u16string_view text, const ui::FontDesc&) override {
    labels.emplace_back(text);
  }
  void CreateDropDown(ui::ControlId id, ui::Rect, std::uint32_t) override { dropDowns[id] = {}; }

 private:
  ui::MessageSink& messages_;
  std::map<ui::ControlId, std::u16string> texts_;
};

struct SettingChoice {
  std::int32_t value = 0;
  std::u16string text;
};

struct SettingRow {
  std::u16string name;
  std::int32_t parameter = 0;  // EDS index
  std::optional<std::int32_t> value;  // the value shown; none when it lies outside the choices
  std::vector<SettingChoice> choices;
};

struct Reading {
  // Empty when the printer answered the start-up reads and the status query; otherwise why not.
  std::string unreachable;
  std::vector<SettingRow> settings;
};

// Probe, description blob (no dat.bin), parameter tables, the status refresh, and with
// `withSettings` the settings rows. The cache and the page hold the rest.
Reading ReadPrinter(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, HeadlessPage& page,
                    bool withSettings);

}  // namespace printer_tool
