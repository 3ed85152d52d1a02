/*
 * Runs a status refresh: the status-word query updates the cache, then the status report, the
 * toner report and the sensor panel are built from the stored words and handed to the face in that
 * order. The refresh command is made unavailable for the whole run and offered again on every
 * return except NeverStarted. ShowStatusReport makes its own firmware and identification queries,
 * so those run between the status-word query and the toner chip query. The printer action command
 * is likewise made unavailable only around its control call.
 */
#include "status/status_page.h"

#include <algorithm>
#include <bit>

#include "link/frames.h"
#include "status/status_report.h"

namespace printer_status {

RefreshOutcome RefreshStatus(const StatusContext& context, StatusFace& face, RefreshRequest request) {
  prompts::Prompts& prompts = context.port.Prompts();
  prompts.CommandAvailable(prompts::Command::RefreshStatus, false);
  // Without the parameter values start-up never finished; refreshing stays unavailable.
  if (!context.cache.pntParams) return RefreshOutcome::NeverStarted;

  // Only an open port stores a reply. A FirstRefresh whose query failed falls through and redraws
  // from the words an earlier reply left, or returns NothingToShow when there are none.
  const printer_link::QueryOutcome outcome = context.port.Query(printer_link::QUERY_STATUS_WORDS);
  if (outcome.state == printer_link::PortState::Open) {
    StoreStatusReply(context.cache, outcome.reply.bytes);
  } else if (request == RefreshRequest::Button) {
    prompts.CommandAvailable(prompts::Command::RefreshStatus, true);
    // A missing library was told already, by the query itself.
    if (outcome.state == printer_link::PortState::Refused) prompts.PrinterUnreachable(STATUS_NOT_UPDATED_MESSAGE);
    return RefreshOutcome::Unreachable;
  }

  RefreshOutcome result = RefreshOutcome::NothingToShow;
  if (context.cache.statusWords) {
    face.DrawStatusReport(*ShowStatusReport(context));
    face.DrawTonerReport(*ShowTonerReport(context));
    face.DrawSensorPanel(*UpdateSensorPanel(context));
    result = RefreshOutcome::Drawn;
  }
  prompts.CommandAvailable(prompts::Command::RefreshStatus, true);
  return result;
}

std::optional<StatusReportView> ShowStatusReport(const StatusContext& context) {
  if (!context.cache.statusWords) return std::nullopt;
  StatusReportView view;
  view.words = *context.cache.statusWords;
  view.wordCount = context.cache.statusWordCount;

  const printer_link::QueryOutcome firmware = context.port.Query(printer_link::QUERY_FIRMWARE_VERSION);
  if (firmware.state == printer_link::PortState::Open) {
    view.firmwareCaption = BuildFirmwareCaption(FirmwareVersionText(firmware.reply.bytes), view.words, view.wordCount);
  }

  printerdata::PrinterId& id = context.cache.printerId;
  // Cleared before the query so that a failed or short reply leaves zeros, not the previous
  // identification; the cache keeps the result. Byte i goes into word i/4 at bit 8*(i%4), so bytes
  // 01 02 03 04 give id[0] = 0x04030201.
  id = {};
  const printer_link::QueryOutcome reply = context.port.Query(printer_link::QUERY_PRINTER_ID);
  if (reply.state == printer_link::PortState::Open) {
    const std::size_t length = std::min(reply.reply.bytes.size(), sizeof(printerdata::PrinterId));
    for (std::size_t i = 0; i < length; ++i) id[i / 4] |= std::uint32_t{reply.reply.bytes[i]} << (8 * (i % 4));
  }
  view.id = id;

  view.faultBits = ReportedFaultBits(view.words, view.wordCount);
  for (const FaultEntry& fault : FaultTable()) {
    // The bit index is the mask's lowest set bit, so mask 0x8000 is reported as bit 15.
    if ((view.faultBits & fault.mask) != 0) view.faults.push_back({std::countr_zero(fault.mask), FaultMessage(fault, view.words)});
  }
  view.totalPages = view.words[WORD_TOTAL_PAGES];
  view.genuinePages = view.words[WORD_GENUINE_PAGES];
  view.statusText = BuildStatusText(view.words, view.wordCount, view.id);
  return view;
}

std::optional<SensorPanelView> UpdateSensorPanel(const StatusContext& context) {
  if (!context.cache.statusWords) return std::nullopt;
  return SensorPanel((*context.cache.statusWords)[WORD_SENSORS]);
}

void SendPrinterAction(printer_link::PortLibrary& port, std::uint32_t action) {
  // Neither command is confirmed or reported; the user sees the printer's reaction itself.
  port.Prompts().CommandAvailable(prompts::Command::PrinterAction, false);
  port.Control(printer_link::CTRL_PRINTER_ACTION(action));
  port.Prompts().CommandAvailable(prompts::Command::PrinterAction, true);
}

}  // namespace printer_status
