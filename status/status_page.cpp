#include "status/status_page.h"

#include <algorithm>

#include "app/resource_ids.h"
#include "link/frames.h"
#include "status/status_report.h"
#include "status/status_words.h"

namespace printer_status {
namespace {

constexpr ui::ControlId SENSOR_EDITS[] = {IDC_SENSOR_DRUM, IDC_SENSOR_FEED, IDC_SENSOR_EXIT1, IDC_SENSOR_EXIT2};

// This printer has none of these sensors; each label is hidden together with its value.
constexpr ui::ControlId UNUSED_SENSOR_ROWS[] = {
    IDC_LABEL_DOT_MATRIX, IDC_VALUE_DOT_MATRIX, IDC_LABEL_LASER, IDC_VALUE_LASER,
    IDC_LABEL_HEAT_ROLLER, IDC_VALUE_HEAT_ROLLER, IDC_LABEL_TRANSFER_ROLLER, IDC_VALUE_TRANSFER_ROLLER,
    IDC_LABEL_CPU, IDC_VALUE_CPU, IDC_LABEL_24V, IDC_VALUE_24V,
};

}  // namespace

void RefreshStatus(const StatusPage& page) {
  page.window.Enable(IDC_REFRESH_STATUS, false);
  // Without the parameter values start-up never finished; the button stays grey for good.
  if (!page.cache.pntParams) return;

  const printer_link::QueryOutcome outcome = page.port.Query(printer_link::QUERY_STATUS_WORDS);
  if (outcome.state == printer_link::PortState::Open) StoreStatusReply(page.cache, outcome.reply.bytes);

  // A failed query still redraws the views from the words an earlier one stored.
  if (page.cache.statusWords) {
    ShowStatusReport(page);
    ShowTonerReport(page);
    UpdateSensorPanel(page);
    page.window.Show(IDC_ADDRESS_EDIT, false);
    page.window.Show(IDC_ADDRESS_VALUE, false);
    page.window.Show(IDC_ADDRESS_FRAME, false);
  }
  page.window.Enable(IDC_REFRESH_STATUS, true);
}

void ShowStatusReport(const StatusPage& page) {
  if (!page.cache.statusWords) return;
  const printerdata::StatusWordStore& words = *page.cache.statusWords;

  const printer_link::QueryOutcome firmware = page.port.Query(printer_link::QUERY_FIRMWARE_VERSION);
  // Without an answer the caption keeps the last firmware version shown.
  if (firmware.state == printer_link::PortState::Open) {
    page.window.SetText(IDC_STATUS_FRAME, BuildFirmwareCaption(FirmwareVersionText(firmware.reply.bytes), words,
                                                               page.cache.statusWordCount));
  }

  page.cache.printerId = {};
  const printer_link::QueryOutcome id = page.port.Query(printer_link::QUERY_PRINTER_ID);
  if (id.state == printer_link::PortState::Open) {
    const std::size_t length = std::min(id.reply.bytes.size(), sizeof(printerdata::PrinterId));
    for (std::size_t i = 0; i < length; ++i) {
      page.cache.printerId[i / 4] |= std::uint32_t{id.reply.bytes[i]} << (8 * (i % 4));
    }
  }

  page.window.Enable(IDC_STATUS_TEXT, true);
  page.window.SetText(IDC_STATUS_TEXT, BuildStatusText(words, page.cache.statusWordCount, page.cache.printerId));
}

void UpdateSensorPanel(const StatusPage& page) {
  if (!page.cache.statusWords) return;
  const auto texts = SensorTexts((*page.cache.statusWords)[WORD_SENSORS]);
  for (std::size_t i = 0; i < texts.size(); ++i) page.window.SetText(SENSOR_EDITS[i], texts[i]);
  for (const ui::ControlId id : UNUSED_SENSOR_ROWS) page.window.Show(id, false);
}

}  // namespace printer_status
