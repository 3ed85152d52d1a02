#include <algorithm>

#include "app/resource_ids.h"
#include "link/frames.h"
#include "printerdata/text_queries.h"
#include "status/status_page.h"
#include "status/toner_report.h"

namespace printer_status {

bool CheckTonerChipRecord(const StatusPage& page, int z) {
  const std::optional<ChipRecordCheck> check = CheckChipRecord(page.cache.tonerChipRecords, z);
  if (!check) return false;
  if (!check->Passed()) page.window.AppMessage(ChipCheckMessage(z, *check));
  return true;
}

void ShowTonerReport(const StatusPage& page) {
  if (!page.cache.statusWords) return;
  const printerdata::StatusWordStore& words = *page.cache.statusWords;
  printerdata::TonerChipRecords& records = page.cache.tonerChipRecords;

  // Records the reply does not reach read as zero, which passes the check.
  records = {};
  page.port.Run([&](printer_link::PortSession& session) {
    const printer_link::Reply reply = session.Query(printer_link::QUERY_TONER_CHIPS);
    std::copy_n(reply.bytes.begin(), std::min(reply.bytes.size(), records.size()), records.begin());
    // Checked while the library is still loaded, as the records arrive.
    for (int z = 1; z <= static_cast<int>(printerdata::TONER_RECORD_COUNT); ++z) CheckTonerChipRecord(page, z);
  });

  // The user acknowledges the warning before the report changes.
  if (TonerLifeWarning(words)) page.window.OwnedMessage(TONER_LIFE_WARNING, std::nullopt, ui::Buttons::Ok, ui::Icon::None);

  std::optional<std::u16string> chipName;
  if (page.cache.chipNameBase != 0) {
    chipName = printerdata::ReadOptionText(page.port, ChipNameTextNumber(page.cache.chipNameBase, records)).text;
  }

  const TonerView view = BuildTonerReport(records, words, page.cache.chipNameBase, chipName);
  page.window.SetText(IDC_TONER_REPORT, view.report);
  page.window.SetText(IDC_TONER_FRAME, view.caption);
  page.window.ProgressSetRange(IDC_TONER_LIFE, 0, view.barMaximum);
  page.window.ProgressSetStep(IDC_TONER_LIFE, 1);
  page.window.ProgressSetPos(IDC_TONER_LIFE, view.barPosition);
}

}  // namespace printer_status
