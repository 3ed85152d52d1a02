#include <algorithm>

#include "link/frames.h"
#include "printerdata/text_queries.h"
#include "status/status_page.h"
#include "status/toner_report.h"

namespace printer_status {

bool CheckTonerChipRecord(const StatusContext& context, int z) {
  const std::optional<ChipRecordCheck> check = CheckChipRecord(context.cache.tonerChipRecords, z);
  if (!check) return false;
  if (!check->Passed()) context.port.Prompts().ChipRecordDiagnostic(ChipCheckMessage(z, *check));
  return true;
}

std::optional<TonerView> ShowTonerReport(const StatusContext& context) {
  if (!context.cache.statusWords) return std::nullopt;
  const printerdata::StatusWordStore& words = *context.cache.statusWords;
  printerdata::TonerChipRecords& records = context.cache.tonerChipRecords;

  // Records the reply does not reach read as zero, which passes the check.
  records = {};
  context.port.Run([&](printer_link::PortSession& session) {
    const printer_link::Reply reply = session.Query(printer_link::QUERY_TONER_CHIPS);
    std::copy_n(reply.bytes.begin(), std::min(reply.bytes.size(), records.size()), records.begin());
    // Checked while the library is still loaded, as the records arrive.
    for (int z = 1; z <= static_cast<int>(printerdata::TONER_RECORD_COUNT); ++z) CheckTonerChipRecord(context, z);
  });

  // The person acknowledges the warning before the report changes.
  if (TonerLifeWarning(words)) context.port.Prompts().TonerLifeWarning(TONER_LIFE_WARNING);

  std::optional<std::u16string> chipName;
  if (context.cache.chipNameBase != 0) {
    chipName = printerdata::ReadOptionText(context.port, ChipNameTextNumber(context.cache.chipNameBase, records)).text;
  }
  return BuildTonerReport(records, words, context.cache.chipNameBase, chipName);
}

}  // namespace printer_status
