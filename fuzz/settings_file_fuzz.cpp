// A settings file as a person may hand it over, read and planned against a small printer:
// whatever the bytes, a file that reads writes back to itself; a refused plan sends nothing;
// any other plan's block is the printer's values with only the file's parameters changed, each
// to -1 or a value inside its bounds; and a read-back of that block confirms every parameter.
#include <algorithm>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "printerdata/description_blob.h"
#include "settings/settings_file.h"

namespace {

printerdata::PrinterCache SmallPrinter() {
  printerdata::PrinterCache cache;
  std::vector<std::uint8_t> blob{'b', 'l', 'o', 'b', 0, 0, 0, 0};
  const std::uint16_t crc = printerdata::Crc16Modbus(std::span(blob).first(4));
  blob[4] = static_cast<std::uint8_t>(crc);
  blob[5] = static_cast<std::uint8_t>(crc >> 8);
  cache.edsBlob = blob;
  cache.edsTable = std::vector<printerdata::EdsRecord>{{7, 1, 4}, {1, 0, 0}, {4, 0, 0}};
  cache.pntParams = std::vector<std::int32_t>{-1, 1, 3};
  return cache;
}

std::vector<settings::SettingsRow> SmallRows() {
  return {{u"浓度", u"浓度:", {0, 1, 7}, {}, 3}, {u"省墨", u"省墨:", {1, 0, 2}, {{0, u"关闭"}, {1, u"开启"}}, 1}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = settings::ReadSettingsFile(text);
  if (std::holds_alternative<std::string>(read)) {
    FUZZ_CHECK(!std::get<std::string>(read).empty());
    return 0;
  }
  const settings::SettingsFile& file = std::get<settings::SettingsFile>(read);
  const auto again = settings::ReadSettingsFile(settings::WriteSettingsFile(file));
  FUZZ_CHECK(std::holds_alternative<settings::SettingsFile>(again) && std::get<settings::SettingsFile>(again) == file);

  const printerdata::PrinterCache cache = SmallPrinter();
  const auto rows = SmallRows();
  const settings::ImportPlan plan = settings::PlanImport(file, cache, rows, "V1.08", 35);
  if (plan.Refused()) {
    FUZZ_CHECK(plan.block.empty() && plan.changes.empty());
    return 0;
  }
  const std::vector<std::int32_t>& current = *cache.pntParams;
  FUZZ_CHECK(plan.block.size() == current.size());
  for (std::size_t k = 0; k < plan.block.size() && k < current.size(); ++k) {
    const bool set = std::find(plan.parameters.begin(), plan.parameters.end(), static_cast<std::int32_t>(k)) !=
                     plan.parameters.end();
    if (!set) {
      FUZZ_CHECK(plan.block[k] == current[k]);
      continue;
    }
    const printerdata::EdsRecord& record = (*cache.edsTable)[k];
    FUZZ_CHECK(plan.block[k] == printerdata::USE_DEFAULT_VALUE ||
               (plan.block[k] >= record.lowerBound && plan.block[k] <= record.upperBound));
  }
  for (const settings::ParameterChange& change : plan.changes) FUZZ_CHECK(change.oldValue != change.newValue);
  for (const settings::ParameterResult& result : settings::ConfirmImport(plan, plan.block)) {
    FUZZ_CHECK(result.confirmation != settings::Confirmation::NotConfirmed);
  }
  return 0;
}
