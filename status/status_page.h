// The status operations: each runs its printer requests through the port library and hands
// what there is to show to a face as values. The face draws each part as it arrives, so a
// window shows the status report before the toner report's boxes, as a refresh reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/port_library.h"
#include "printerdata/printer_cache.h"
#include "status/status_words.h"
#include "status/toner_report.h"

namespace printer_status {

struct StatusContext {
  printer_link::PortLibrary& port;  // its prompts are told what a person must know
  printerdata::PrinterCache& cache;
};

struct FaultView {
  int bit = 0;  // of status word 2
  std::u16string message;  // with its placeholders filled, ending in a line break
  friend bool operator==(const FaultView&, const FaultView&) = default;
};

// The status report: the firmware caption and the status text, and the figures they show.
struct StatusReportView {
  // None when the firmware query got no answer: the caption shown before stays.
  std::optional<std::u16string> firmwareCaption;
  std::u16string statusText;
  printerdata::StatusWordStore words{};
  std::int32_t wordCount = 0;
  std::uint32_t faultBits = 0;   // 0 when the reply did not reach word 2
  std::vector<FaultView> faults;  // the set bits that have a message, in the report's order
  printerdata::PrinterId id{};
  std::int32_t totalPages = 0;
  std::int32_t genuinePages = 0;
};

// The whole status as one refresh shows it.
struct StatusView {
  StatusReportView report;
  TonerView toner;
  SensorPanelView sensors;
};

// Where a refresh hands its parts, in this order.
class StatusFace {
 public:
  virtual ~StatusFace() = default;
  virtual void DrawStatusReport(const StatusReportView& view) = 0;
  virtual void DrawTonerReport(const TonerView& view) = 0;
  virtual void DrawSensorPanel(const SensorPanelView& view) = 0;
};

// Keeps the parts of one refresh, for a face that shows the status as a whole.
class CollectedStatus final : public StatusFace {
 public:
  StatusView view;
  bool drawn = false;  // all three parts arrived

  void DrawStatusReport(const StatusReportView& report) override { view.report = report; }
  void DrawTonerReport(const TonerView& toner) override { view.toner = toner; }
  void DrawSensorPanel(const SensorPanelView& sensors) override {
    view.sensors = sensors;
    drawn = true;
  }
};

inline constexpr char16_t STATUS_NOT_UPDATED_MESSAGE[] = u"未能连接打印机,状态未更新!";

enum class RefreshOutcome {
  NeverStarted,  // start-up never read the parameter values: refreshing stays unavailable for good
  NothingToShow,  // no status query has been answered yet
  Drawn,          // the views were drawn from the stored words, the latest reply or an earlier one
  Unreachable,    // a person's refresh found no library or no open port: nothing was drawn
};

enum class RefreshRequest {
  // Start-up's first refresh: whatever the status query found, the views are drawn from the
  // stored words, as ever.
  FirstRefresh,
  // The refresh button: when the status query finds no library or the port does not open, the
  // refresh stops there. Nothing is drawn (redrawing would query the identification and the
  // chip records again and show zeros the printer never sent), a refused port is told, and the
  // button is available again.
  Button,
};

// Reads the status words and hands the status report, the toner report and the sensor panel
// to `face`. A failed query still redraws the views from the words an earlier one stored,
// except as `request` says.
RefreshOutcome RefreshStatus(const StatusContext& context, StatusFace& face, RefreshRequest request);

// Each is none while no status query has been answered. The first two make their own queries.
std::optional<StatusReportView> ShowStatusReport(const StatusContext& context);
std::optional<TonerView> ShowTonerReport(const StatusContext& context);
std::optional<SensorPanelView> UpdateSensorPanel(const StatusContext& context);

// Tells the prompts when record z fails its check. True for z = 1 to 3 whatever the outcome,
// false for any other z.
bool CheckTonerChipRecord(const StatusContext& context, int z);

// Sends CTRL_PRINTER_ACTION; nothing is reported but a missing library.
void SendPrinterAction(printer_link::PortLibrary& port, std::uint32_t action);

}  // namespace printer_status
