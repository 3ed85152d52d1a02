#include "app/status_drawing.h"

#include "app/resource_ids.h"

namespace app {
namespace {

// In the panel's order: cartridge, feed, exit 1, exit 2.
constexpr ui::ControlId SENSOR_EDITS[] = {IDC_SENSOR_DRUM, IDC_SENSOR_FEED, IDC_SENSOR_EXIT1, IDC_SENSOR_EXIT2};
static_assert(std::size(SENSOR_EDITS) == std::tuple_size_v<printer_status::SensorPanelView>);

// This printer has none of these sensors; each label is hidden together with its value.
constexpr ui::ControlId UNUSED_SENSOR_ROWS[] = {
    IDC_LABEL_DOT_MATRIX, IDC_VALUE_DOT_MATRIX, IDC_LABEL_LASER, IDC_VALUE_LASER,
    IDC_LABEL_HEAT_ROLLER, IDC_VALUE_HEAT_ROLLER, IDC_LABEL_TRANSFER_ROLLER, IDC_VALUE_TRANSFER_ROLLER,
    IDC_LABEL_CPU, IDC_VALUE_CPU, IDC_LABEL_24V, IDC_VALUE_24V,
};

// Nor has it an address to show; the template's controls for it go once a status is shown.
constexpr ui::ControlId ADDRESS_CONTROLS[] = {IDC_ADDRESS_EDIT, IDC_ADDRESS_VALUE, IDC_ADDRESS_FRAME};

}  // namespace

void StatusPageDrawing::DrawStatusReport(const printer_status::StatusReportView& view) {
  if (view.firmwareCaption) page_.SetText(IDC_STATUS_FRAME, *view.firmwareCaption);
  page_.Enable(IDC_STATUS_TEXT, true);
  page_.SetText(IDC_STATUS_TEXT, view.statusText);
}

void StatusPageDrawing::DrawTonerReport(const printer_status::TonerView& view) {
  page_.SetText(IDC_TONER_REPORT, view.report);
  page_.SetText(IDC_TONER_FRAME, view.caption);
  page_.ProgressSetRange(IDC_TONER_LIFE, 0, view.barMaximum);
  page_.ProgressSetStep(IDC_TONER_LIFE, 1);
  page_.ProgressSetPos(IDC_TONER_LIFE, view.barPosition);
}

void StatusPageDrawing::DrawSensorPanel(const printer_status::SensorPanelView& view) {
  for (std::size_t i = 0; i < view.size(); ++i) page_.SetText(SENSOR_EDITS[i], view[i].text);
  for (const ui::ControlId id : UNUSED_SENSOR_ROWS) page_.Show(id, false);
  for (const ui::ControlId id : ADDRESS_CONTROLS) page_.Show(id, false);
}

}  // namespace app
