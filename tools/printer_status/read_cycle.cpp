#include "tools/printer_status/read_cycle.h"

#include "printerdata/description_blob.h"
#include "printerdata/parameter_tables.h"
#include "settings/settings_page.h"
#include "status/status_page.h"
#include "status/toner_report.h"

namespace printer_tool {

std::u16string HeadlessPage::Text(ui::ControlId id) const {
  const auto found = texts_.find(id);
  return found == texts_.end() ? std::u16string() : found->second;
}

void HeadlessPage::ComboInsert(ui::ControlId id, int index, std::u16string_view text) {
  std::vector<std::u16string>& items = dropDowns[id].items;
  // Like the real control: an index outside the list appends.
  const std::size_t at = index < 0 || static_cast<std::size_t>(index) > items.size() ? items.size()
                                                                                      : static_cast<std::size_t>(index);
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::u16string(text));
}

void HeadlessPage::ComboSetCurSel(ui::ControlId id, int index) {
  DropDown& dropDown = dropDowns[id];
  dropDown.selection = index >= 0 && static_cast<std::size_t>(index) < dropDown.items.size() ? index : -1;
}

ui::Answer HeadlessPage::OwnedMessage(std::u16string_view text, std::optional<std::u16string_view>, ui::Buttons buttons,
                                      ui::Icon) {
  // The only box the status page raises itself is the life warning; the report says it too.
  if (text == printer_status::TONER_LIFE_WARNING) {
    lifeWarningShown = true;
  } else {
    messages_.AppMessage(text);
  }
  return buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
}

Reading ReadPrinter(printer_link::PortLibrary& port, printerdata::PrinterCache& cache, HeadlessPage& page,
                    bool withSettings) {
  Reading reading;
  if (port.Probe() == 0) {
    reading.unreachable = "the printer's port did not open";
    return reading;
  }
  // A script has no use for dat.bin, so no writer.
  if (printerdata::ReadEdsBlob(port, cache, nullptr) != 1) {
    reading.unreachable = "the printer did not answer its description query";
    return reading;
  }
  printerdata::ReadEdsTable(port, cache);
  printerdata::ReadPntParams(port, cache);
  if (!cache.pntParams) {
    reading.unreachable = "the printer's parameter values could not be read";
    return reading;
  }
  printer_status::RefreshStatus({port, page, cache});
  if (!cache.statusWords) {
    reading.unreachable = "the printer did not answer the status query";
    return reading;
  }
  if (withSettings) {
    std::vector<settings::BuiltRow> rows;
    settings::BuildSettingsRows(port, cache, page, rows);
    for (std::size_t i = 0; i < rows.size() && i < page.labels.size(); ++i) {
      SettingRow row;
      row.name = page.labels[i];
      // The label is the item name followed by its colon.
      if (!row.name.empty() && row.name.back() == u':') row.name.pop_back();
      row.parameter = rows[i].edsIndex;
      const HeadlessPage::DropDown& dropDown = page.dropDowns[settings::DropDownId(i)];
      for (std::size_t j = 0; j < dropDown.items.size(); ++j) {
        row.choices.push_back({rows[i].firstValue + static_cast<std::int32_t>(j), dropDown.items[j]});
      }
      if (dropDown.selection >= 0) row.value = rows[i].firstValue + dropDown.selection;
      reading.settings.push_back(std::move(row));
    }
  }
  return reading;
}

}  // namespace printer_tool
