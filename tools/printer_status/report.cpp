/*
 * Turns one Reading into the tool's three outputs (plain text, JSON and Prometheus gauges) and
 * into a monitoring-plugin exit code. Every output first checks the reading's unreachable text:
 * when it is not empty, the text and JSON forms give only the error and the Prometheus form gives
 * only printer_up 0. Fault bits of status word 2 are split into those FaultTable has a message for
 * and the rest, which JSON and Prometheus report as unknown. Settings rows appear only when the
 * report asks for them, each with the value derived from the row's first value plus its selection.
 */
#include "tools/printer_status/report.h"

#include <bit>
#include <set>

#include "base/json_writer.h"
#include "base/utf8.h"
#include "status/status_report.h"
#include "status/toner_report.h"

namespace printer_tool {
namespace {

using base::ToUtf8;

// Keys of the four sensors for scripts, in the panel's order.
constexpr std::string_view SENSOR_KEYS[] = {"cartridge", "feed", "exit1", "exit2"};

// The window's texts end lines with "\r\n"; a terminal or a script wants "\n".
std::string Lines(std::u16string_view text) {
  // Erasing one character at each "\r\n" removes the '\r' and keeps the '\n', and the next search
  // starts at that '\n'. Trailing newlines are then dropped so callers add their own: "A\r\nB\r\n"
  // becomes "A\nB".
  std::string out = ToUtf8(text);
  std::string::size_type at = 0;
  while ((at = out.find("\r\n", at)) != std::string::npos) out.erase(at, 1);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// An empty list of chip checks counts as passed.
bool ChipChecksPassed(const printer_status::TonerView& toner) {
  for (const auto& check : toner.chipChecks) {
    if (!check.Passed()) return false;
  }
  return true;
}

std::string SettingName(const settings::SettingsRow& row) { return ToUtf8(row.name.value_or(u"")); }

// The value a row shows; none when it lies outside its choices.
std::optional<std::int64_t> SettingValue(const settings::SettingsRow& row) {
  if (!row.selection) return std::nullopt;
  // Widened to 64 bits before adding; for example, first value 5 with selection 2 shows 7.
  return std::int64_t{row.built.firstValue} + *row.selection;
}

// The bits of status word 2 that have a message; the printer may set the others too.
std::uint32_t KnownFaultMask() {
  // Rebuilt from the table on each call, and the fault loops below call it once per bit.
  std::uint32_t mask = 0;
  for (const printer_status::FaultEntry& fault : printer_status::FaultTable()) mask |= fault.mask;
  return mask;
}

// The width of status word 2 scanned for bits that have no message.
constexpr int FAULT_WORD_BITS = 32;

}  // namespace

ExitCode ExitCodeOf(const PrinterReport& report) {
  // The order of the checks sets precedence: an unreachable printer beats any fault, and any set
  // fault bit, known or not, beats every toner warning.
  if (!report.reading.unreachable.empty()) return EXIT_UNKNOWN;
  const printer_status::StatusView& status = report.reading.status;
  if (status.report.faultBits != 0) return EXIT_CRITICAL;
  // A state other than 0 and 1 ("checking the chip") is the printer's own verdict on the chip.
  if (status.toner.lifeWarning || !ChipChecksPassed(status.toner) || status.toner.counters.tonerState > 1) {
    return EXIT_WARNING;
  }
  return EXIT_OK;
}

std::string TextReport(const PrinterReport& report) {
  // An unreachable printer gives this single line and nothing else.
  if (!report.reading.unreachable.empty()) return "UNKNOWN: " + report.reading.unreachable + "\n";
  const printer_status::StatusView& status = report.reading.status;
  std::string out;
  const auto line = [&out](std::string_view text) {
    out += text;
    out += '\n';
  };
  // An empty line stands where the printer reported no firmware caption.
  line(Lines(status.report.firmwareCaption.value_or(u"")));
  line(Lines(status.report.statusText));
  line("");
  line(Lines(status.toner.caption));
  line(Lines(status.toner.report));
  if (status.toner.lifeWarning) line(Lines(printer_status::TONER_LIFE_WARNING));
  line("");
  for (const printer_status::SensorView& sensor : status.sensors) line(ToUtf8(sensor.label) + ": " + ToUtf8(sensor.text));
  if (report.withSettings) {
    line("");
    for (const settings::SettingsRow& row : report.reading.settings) {
      const std::optional<std::int64_t> value = SettingValue(row);
      std::string text = SettingName(row) + ": ";
      // "-" when the row's selection is absent, that is, when the value lies outside its choices.
      text += value ? std::to_string(*value) : std::string("-");
      for (const settings::SettingChoice& choice : row.choices) {
        // A plain-number row's text is the value itself.
        const std::string choiceText = ToUtf8(choice.text);
        // A choice is appended only when it matches the shown value and its text differs from its
        // number: value 3 with text "3" adds nothing, with text "High" gives "name: 3 (High)".
        // Each matching choice is appended, so two choices with one value both appear.
        if (value && choice.value == *value && choiceText != std::to_string(choice.value)) {
          text += " (" + choiceText + ")";
        }
      }
      line(text);
    }
  }
  return out;
}

std::string JsonReport(const PrinterReport& report) {
  base::JsonWriter json;
  json.BeginObject();
  // "reachable" always comes first; an unreachable printer's object holds only it and "error".
  json.Bool("reachable", report.reading.unreachable.empty());
  if (!report.reading.unreachable.empty()) {
    json.Text("error", report.reading.unreachable);
    json.EndObject();
    return json.Finish();
  }
  const printer_status::StatusReportView& status = report.reading.status.report;
  const printer_status::TonerView& toner = report.reading.status.toner;
  json.Text("firmwareCaption", ToUtf8(status.firmwareCaption.value_or(u"")));
  json.Number("statusWordCount", status.wordCount);
  json.Numbers("statusWords", status.words);
  json.Number("faultBits", status.faultBits);
  json.BeginArray("faults");
  // The faults the status lists are written as known; the loop after them adds each set bit of
  // status word 2 that no table entry covers, with a null message.
  for (const printer_status::FaultView& fault : status.faults) {
    json.BeginObject().Number("bit", fault.bit).Bool("known", true).Text("message", Lines(fault.message)).EndObject();
  }
  for (int bit = 0; bit < FAULT_WORD_BITS; ++bit) {
    const std::uint32_t mask = 1U << bit;
    if ((status.faultBits & mask) != 0 && (KnownFaultMask() & mask) == 0) {
      json.BeginObject().Number("bit", bit).Bool("known", false).Null("message").EndObject();
    }
  }
  json.EndArray();
  json.Numbers("printerId", status.id);
  json.Number("totalPages", status.totalPages);
  json.Number("genuinePages", status.genuinePages);

  json.BeginObject("toner");
  json.Number("state", toner.counters.tonerState);
  // State 0 has no message, so it is written as null.
  if (toner.counters.tonerState != 0) {
    json.Text("stateMessage", ToUtf8(printer_status::TonerStateMessage(toner.counters.tonerState)));
  } else {
    json.Null("stateMessage");
  }
  // The cartridge letter becomes a one-character string.
  json.Text("cartridge", ToUtf8(std::u16string(1, toner.cartridgeLetter)));
  json.Number("chipNumber", toner.chipNumber);
  json.Text("label", ToUtf8(toner.label));
  json.Number("yield", toner.counters.cartridgeYield);
  json.Number("printedA4", toner.counters.printedA4);
  json.Number("printedA5", toner.counters.printedA5);
  json.Number("used", toner.counters.PagesUsed());
  json.Number("remaining", toner.pagesLeft);
  json.Bool("nearEnd", toner.lifeWarning);
  json.BeginArray("chipChecks");
  for (std::size_t i = 0; i < toner.chipChecks.size(); ++i) {
    // Records are numbered from 1, as in the Prometheus labels.
    json.BeginObject().Number("record", static_cast<std::int64_t>(i + 1));
    json.Number("computed", toner.chipChecks[i].computed).Number("stored", toner.chipChecks[i].stored);
    json.Bool("passed", toner.chipChecks[i].Passed()).EndObject();
  }
  json.EndArray();
  json.Text("report", Lines(toner.report));
  json.EndObject();

  json.BeginArray("sensors");
  const printer_status::SensorPanelView& sensors = report.reading.status.sensors;
  for (std::size_t i = 0; i < sensors.size(); ++i) {
    // Keys are paired with the sensors by position, in the panel's order.
    json.BeginObject().Text("key", SENSOR_KEYS[i]).Text("label", ToUtf8(sensors[i].label));
    json.Number("bit", sensors[i].bit).Bool("set", sensors[i].set);
    json.Text("text", ToUtf8(sensors[i].text)).EndObject();
  }
  json.EndArray();

  if (report.withSettings) {
    json.BeginArray("settings");
    for (const settings::SettingsRow& row : report.reading.settings) {
      // "parameter" is the row's parameter index, the same number the Prometheus series uses.
      json.BeginObject().Text("name", SettingName(row)).Number("parameter", row.built.edsIndex);
      if (const std::optional<std::int64_t> value = SettingValue(row)) {
        json.Number("value", *value);
      } else {
        json.Null("value");
      }
      json.BeginArray("choices");
      for (const settings::SettingChoice& choice : row.choices) {
        json.BeginObject().Number("value", choice.value).Text("text", ToUtf8(choice.text)).EndObject();
      }
      json.EndArray().EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  return json.Finish();
}

// Each metric() writes the HELP and TYPE lines of a gauge, and each sample() writes one value
// line, with braces only when there are labels.
std::string PrometheusReport(const PrinterReport& report) {
  std::string out;
  const auto metric = [&out](std::string_view name, std::string_view help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += " gauge\n";
  };
  const auto sample = [&out](std::string_view name, std::string_view labels, std::int64_t value) {
    out += name;
    if (!labels.empty()) {
      out += '{';
      out += labels;
      out += '}';
    }
    out += ' ' + std::to_string(value) + '\n';
  };
  const bool up = report.reading.unreachable.empty();
  metric("printer_up", "1 when the printer answered its status query, 0 when it could not be read.");
  sample("printer_up", "", up ? 1 : 0);
  // An unreachable printer yields printer_up 0 and no other series.
  if (!up) return out;

  const printer_status::StatusReportView& status = report.reading.status.report;
  const printer_status::TonerView& toner = report.reading.status.toner;
  metric("printer_status_word", "Raw status word as the printer reported it, by index.");
  for (std::size_t i = 0; i < status.words.size(); ++i) {
    sample("printer_status_word", "index=\"" + std::to_string(i) + "\"", status.words[i]);
  }
  metric("printer_status_word_count", "Number of status words in the latest reply.");
  sample("printer_status_word_count", "", status.wordCount);
  metric("printer_fault", "1 when the fault bit is set, by bit of status word 2; known=\"false\": a bit with no message.");
  for (const printer_status::FaultEntry& fault : printer_status::FaultTable()) {
    // The bit label is the position of the mask's lowest set bit: mask 0x8 gives bit="3".
    sample("printer_fault", "bit=\"" + std::to_string(std::countr_zero(fault.mask)) + "\"", (status.faultBits & fault.mask) != 0 ? 1 : 0);
  }
  // The bits without a message keep the known bits' series as they were and add a label of
  // their own; each is written, 0 or 1, so that none appears only when it is set.
  for (int bit = 0; bit < FAULT_WORD_BITS; ++bit) {
    const std::uint32_t mask = 1U << bit;
    // Bits that have a message were written in the loop above.
    if ((KnownFaultMask() & mask) != 0) continue;
    sample("printer_fault", "bit=\"" + std::to_string(bit) + "\",known=\"false\"", (status.faultBits & mask) != 0 ? 1 : 0);
  }
  metric("printer_fault_bits", "Status word 2 as an unsigned number; 0 when no fault.");
  sample("printer_fault_bits", "", status.faultBits);
  metric("printer_id_word", "Identification word, by index.");
  for (std::size_t i = 0; i < status.id.size(); ++i) {
    sample("printer_id_word", "index=\"" + std::to_string(i) + "\"", status.id[i]);
  }
  metric("printer_pages_total", "Pages printed in the printer's life.");
  sample("printer_pages_total", "", status.totalPages);
  metric("printer_pages_genuine", "Pages printed with genuine cartridges.");
  sample("printer_pages_genuine", "", status.genuinePages);
  metric("printer_toner_state", "Cartridge state; 0 when there is nothing to report.");
  sample("printer_toner_state", "", toner.counters.tonerState);
  metric("printer_toner_yield_pages", "Rated life of the cartridge in A4 pages.");
  sample("printer_toner_yield_pages", "", toner.counters.cartridgeYield);
  metric("printer_toner_used_pages", "A4 pages plus half the A5 pages printed with the cartridge.");
  sample("printer_toner_used_pages", "", toner.counters.PagesUsed());
  metric("printer_toner_remaining_pages", "A4 pages left before the rated life; 0 at or past it.");
  sample("printer_toner_remaining_pages", "", toner.pagesLeft);
  metric("printer_toner_near_end", "1 when the cartridge has reached its rated life.");
  sample("printer_toner_near_end", "", toner.lifeWarning ? 1 : 0);
  metric("printer_toner_chip_check_ok", "1 when the toner chip record's check value matches, by record.");
  for (std::size_t i = 0; i < toner.chipChecks.size(); ++i) {
    sample("printer_toner_chip_check_ok", "record=\"" + std::to_string(i + 1) + "\"", toner.chipChecks[i].Passed() ? 1 : 0);
  }
  metric("printer_sensor", "1 when the sensor's bit of status word 0 is set.");
  // One sample per sensor key, taken from the sensor at the same position.
  for (std::size_t i = 0; i < std::size(SENSOR_KEYS); ++i) {
    sample("printer_sensor", "sensor=\"" + std::string(SENSOR_KEYS[i]) + "\"", report.reading.status.sensors[i].set ? 1 : 0);
  }
  if (report.withSettings) {
    metric("printer_setting_value", "Current value of a settings row's parameter, by parameter index.");
    std::set<std::int32_t> seen;  // two rows may show one parameter
    for (const settings::SettingsRow& row : report.reading.settings) {
      const std::optional<std::int64_t> value = SettingValue(row);
      // The short-circuit claims a parameter only for a row that has a value, so the first row
      // with a value wins and a row without one leaves the parameter open to a later row.
      if (value && seen.insert(row.built.edsIndex).second) {
        sample("printer_setting_value", "parameter=\"" + std::to_string(row.built.edsIndex) + "\"", *value);
      }
    }
  }
  return out;
}

}  // namespace printer_tool
