// The status page's controls: where each part of a status refresh is drawn.
#pragma once

#include "status/status_page.h"
#include "ui/window_ops.h"

namespace app {

class StatusPageDrawing final : public printer_status::StatusFace {
 public:
  explicit StatusPageDrawing(ui::WindowOps& page) : page_(page) {}

  void DrawStatusReport(const printer_status::StatusReportView& view) override;
  void DrawTonerReport(const printer_status::TonerView& view) override;
  void DrawSensorPanel(const printer_status::SensorPanelView& view) override;

 private:
  ui::WindowOps& page_;
};

}  // namespace app
