#include "tools/printer_status/read_cycle.h"

#include "printerdata/description_blob.h"
#include "printerdata/parameter_tables.h"
#include "status/status_page.h"
#include "status/toner_report.h"

namespace printer_tool {

std::u16string HeadlessPage::Text(ui::ControlId id) const {
  const auto found = texts_.find(id);
  return found == texts_.end() ? std::u16string() : found->second;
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
  (void)withSettings;
  return reading;
}

}  // namespace printer_tool
