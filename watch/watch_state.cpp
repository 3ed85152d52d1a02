#include "watch/watch_state.h"

#include "base/text_format.h"
#include "status/status_report.h"
#include "status/status_words.h"
#include "status/toner_report.h"

namespace watch {
namespace {

using printer_status::WORD_FAULTS;
using printer_status::WORD_TONER_PRINTED;
using printer_status::WORD_TONER_STATE;

bool Reaches(const Reading& reading, std::size_t word) {
  return reading.wordCount > static_cast<std::int32_t>(word);
}

// The report's messages end in a line break and some hold one; a tooltip or a balloon wants
// them on one line.
std::u16string OneLine(std::u16string_view message) {
  std::u16string out;
  for (const char16_t c : message) {
    if (c == u'\r') continue;
    if (c == u'\n') {
      if (!out.empty() && out.back() != u' ') out += u' ';
      continue;
    }
    out += c;
  }
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

// The messages of the given fault bits in the report's order; bits the report has no
// message for are named by number, as the report's status line names them.
std::vector<std::u16string> FaultMessages(std::uint32_t bits, const printerdata::StatusWordStore& words) {
  std::vector<std::u16string> messages;
  std::uint32_t unnamed = bits;
  for (const printer_status::FaultEntry& fault : printer_status::FaultTable()) {
    if ((bits & fault.mask) == 0) continue;
    messages.push_back(OneLine(printer_status::FaultMessage(fault, words)));
    unnamed &= ~fault.mask;
  }
  if (unnamed != 0) messages.push_back(base::Format(u"status:0x%x", {unnamed}));
  return messages;
}

std::optional<bool> LifeReached(const Reading& reading) {
  if (!reading.connected || !Reaches(reading, WORD_TONER_PRINTED)) return std::nullopt;
  return printer_status::TonerLifeWarning(reading.words);
}

}  // namespace

Reading ReadingFromReply(printer_link::PortState state, std::span<const std::uint8_t> reply) {
  Reading reading;
  if (state != printer_link::PortState::Open) return reading;
  printerdata::PrinterCache cache;
  printer_status::StoreStatusReply(cache, reply);
  reading.words = *cache.statusWords;
  reading.wordCount = cache.statusWordCount;
  reading.connected = Reaches(reading, WORD_FAULTS);
  return reading;
}

const char* StateName(IconState state) {
  switch (state) {
    case IconState::Normal: return "normal";
    case IconState::Warning: return "warning";
    case IconState::Fault: return "fault";
    case IconState::NotConnected: break;
  }
  return "not-connected";
}

std::u16string FitText(std::u16string_view text, std::size_t max) {
  if (text.size() <= max) return std::u16string(text);
  std::size_t end = max;
  if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] < 0xDC00) --end;  // keep a pair whole
  return std::u16string(text.substr(0, end));
}

StateShown StateFromReading(const Reading& reading) {
  if (!reading.connected) return {IconState::NotConnected, TOOLTIP_NOT_CONNECTED};
  const std::uint32_t faults = printer_status::ReportedFaultBits(reading.words, reading.wordCount);
  if (faults != 0) return {IconState::Fault, FitText(FaultMessages(faults, reading.words).front(), TOOLTIP_MAX)};
  if (LifeReached(reading).value_or(false)) return {IconState::Warning, TOOLTIP_LIFE};
  if (Reaches(reading, WORD_TONER_STATE)) {
    const std::uint16_t tonerState = printer_status::ReadTonerCounters(reading.words).tonerState;
    if (tonerState != 0) {
      return {IconState::Warning, FitText(OneLine(printer_status::TonerStateMessage(tonerState)), TOOLTIP_MAX)};
    }
  }
  return {IconState::Normal, TOOLTIP_NORMAL};
}

PollOutcome AlertLogic::Apply(const Reading& reading, std::int64_t now) {
  PollOutcome outcome;
  outcome.shown = StateFromReading(reading);
  outcome.changed = !shown_ || *shown_ != outcome.shown;
  shown_ = outcome.shown;
  // Nothing is known of the printer's faults while it does not answer: they are neither
  // cleared nor confirmed, and "not connected" is never announced.
  if (!reading.connected) return outcome;

  const bool show = !muted_ && !Paused(now);
  const std::uint32_t faults = printer_status::ReportedFaultBits(reading.words, reading.wordCount);
  announcedFaults_ &= faults;  // a fault that cleared may be announced again
  const std::uint32_t confirmed = faults & previousFaults_ & ~announcedFaults_;
  previousFaults_ = faults;
  if (confirmed != 0) {
    announcedFaults_ |= confirmed;
    std::u16string text;
    for (const std::u16string& message : FaultMessages(confirmed, reading.words)) {
      if (!text.empty()) text += u'\n';
      text += message;
    }
    outcome.notices.push_back({NoticeKind::Fault, NOTICE_FAULT_TITLE, FitText(text, NOTICE_TEXT_MAX), show});
  }

  if (const std::optional<bool> life = LifeReached(reading)) {
    if (*life && !lifeAnnounced_) {
      outcome.notices.push_back(
          {NoticeKind::TonerLife, NOTICE_LIFE_TITLE, OneLine(printer_status::TONER_LIFE_WARNING), show});
    }
    lifeAnnounced_ = *life;
  }
  return outcome;
}

}  // namespace watch
