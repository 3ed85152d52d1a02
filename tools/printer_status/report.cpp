#include "tools/printer_status/report.h"

#include <bit>
#include <set>

#include "app/resource_ids.h"
#include "base/utf8.h"
#include "status/status_report.h"
#include "status/status_words.h"
#include "status/toner_report.h"
#include "base/json_writer.h"

namespace printer_tool {
namespace {

using base::ToUtf8;

// Keys of the four sensors for scripts, in the panel's order.
constexpr std::string_view SENSOR_KEYS[] = {"cartridge", "feed", "exit1", "exit2"};

// The window's texts end lines with "\r\n"; a terminal or a script wants "\n".
std::string Lines(std::u16string_view text) {
  std::string out = ToUtf8(text);
  std::string::size_type at = 0;
  while ((at = out.find("\r\n", at)) != std::string::npos) out.erase(at, 1);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Everything the three forms print, worked out once from the cache.
struct Facts {
  explicit Facts(const PrinterReport& report)
      : words(report.cache.statusWords.value_or(printerdata::StatusWordStore{})),
        count(report.cache.statusWordCount),
        faultBits(printer_status::ReportedFaultBits(words, count)),
        toner(printer_status::ReadTonerCounters(words)),
        nearEnd(printer_status::TonerLifeWarning(words)) {
    for (int z = 1; z <= static_cast<int>(printerdata::TONER_RECORD_COUNT); ++z) {
      checks.push_back(*printer_status::CheckChipRecord(report.cache.tonerChipRecords, z));
    }
  }

  bool ChipChecksPassed() const {
    for (const auto& check : checks) {
      if (!check.Passed()) return false;
    }
    return true;
  }
  std::int32_t Remaining() const { return nearEnd ? 0 : toner.cartridgeYield - toner.PagesUsed(); }
  bool Sensor(std::size_t i) const {
    return (static_cast<std::uint32_t>(words[printer_status::WORD_SENSORS]) >> (printer_status::FIRST_SENSOR_BIT + i) & 1u) != 0;
  }

  printerdata::StatusWordStore words;
  std::int32_t count;
  std::uint32_t faultBits;
  printer_status::TonerCounters toner;
  bool nearEnd;
  std::vector<printer_status::ChipRecordCheck> checks;
};

int BitOf(std::uint32_t mask) { return std::countr_zero(mask); }

}  // namespace

ExitCode ExitCodeOf(const PrinterReport& report) {
  if (!report.reading.unreachable.empty()) return EXIT_UNKNOWN;
  const Facts facts(report);
  if (facts.faultBits != 0) return EXIT_CRITICAL;
  // A state other than 0 and 1 ("checking the chip") is the printer's own verdict on the chip.
  if (facts.nearEnd || !facts.ChipChecksPassed() || facts.toner.tonerState > 1) return EXIT_WARNING;
  return EXIT_OK;
}

std::string TextReport(const PrinterReport& report) {
  if (!report.reading.unreachable.empty()) return "UNKNOWN: " + report.reading.unreachable + "\n";
  const HeadlessPage& page = report.page;
  std::string out;
  const auto line = [&out](std::string_view text) {
    out += text;
    out += '\n';
  };
  line(Lines(page.Text(IDC_STATUS_FRAME)));
  line(Lines(page.Text(IDC_STATUS_TEXT)));
  line("");
  line(Lines(page.Text(IDC_TONER_FRAME)));
  line(Lines(page.Text(IDC_TONER_REPORT)));
  if (page.lifeWarningShown) line(Lines(printer_status::TONER_LIFE_WARNING));
  line("");
  const ui::ControlId sensorEdits[] = {IDC_SENSOR_DRUM, IDC_SENSOR_FEED, IDC_SENSOR_EXIT1, IDC_SENSOR_EXIT2};
  for (std::size_t i = 0; i < printer_status::SENSOR_LABELS.size(); ++i) {
    line(ToUtf8(printer_status::SENSOR_LABELS[i]) + ": " + ToUtf8(page.Text(sensorEdits[i])));
  }
  if (report.withSettings) {
    line("");
    for (const SettingRow& row : report.reading.settings) {
      std::string text = ToUtf8(row.name) + ": ";
      text += row.value ? std::to_string(*row.value) : std::string("-");
      for (const SettingChoice& choice : row.choices) {
        // A plain-number row's text is the value itself.
        const std::string choiceText = ToUtf8(choice.text);
        if (row.value && choice.value == *row.value && choiceText != std::to_string(choice.value)) {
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
  json.Bool("reachable", report.reading.unreachable.empty());
  if (!report.reading.unreachable.empty()) {
    json.Text("error", report.reading.unreachable);
    json.EndObject();
    return json.Finish();
  }
  const Facts facts(report);
  json.Text("firmwareCaption", ToUtf8(report.page.Text(IDC_STATUS_FRAME)));
  json.Number("statusWordCount", facts.count);
  json.Numbers("statusWords", facts.words);
  json.Number("faultBits", facts.faultBits);
  json.BeginArray("faults");
  for (const printer_status::FaultEntry& fault : printer_status::FaultTable()) {
    if ((facts.faultBits & fault.mask) == 0) continue;
    json.BeginObject().Number("bit", BitOf(fault.mask));
    json.Text("message", Lines(printer_status::FaultMessage(fault, facts.words))).EndObject();
  }
  json.EndArray();
  json.Numbers("printerId", report.cache.printerId);
  json.Number("totalPages", facts.words[printer_status::WORD_TOTAL_PAGES]);
  json.Number("genuinePages", facts.words[printer_status::WORD_GENUINE_PAGES]);

  json.BeginObject("toner");
  json.Number("state", facts.toner.tonerState);
  if (facts.toner.tonerState != 0) {
    json.Text("stateMessage", ToUtf8(printer_status::TonerStateMessage(facts.toner.tonerState)));
  } else {
    json.Null("stateMessage");
  }
  json.Text("cartridge", ToUtf8(std::u16string(1, printer_status::CartridgeLetter(report.cache.tonerChipRecords))));
  json.Number("chipNumber", printer_status::ChipNumber(report.cache.tonerChipRecords));
  json.Text("label", ToUtf8(printer_status::ChipLabel(report.cache.tonerChipRecords)));
  json.Number("yield", facts.toner.cartridgeYield);
  json.Number("printedA4", facts.toner.printedA4);
  json.Number("printedA5", facts.toner.printedA5);
  json.Number("used", facts.toner.PagesUsed());
  json.Number("remaining", facts.Remaining());
  json.Bool("nearEnd", facts.nearEnd);
  json.BeginArray("chipChecks");
  for (std::size_t i = 0; i < facts.checks.size(); ++i) {
    json.BeginObject().Number("record", static_cast<std::int64_t>(i + 1));
    json.Number("computed", facts.checks[i].computed).Number("stored", facts.checks[i].stored);
    json.Bool("passed", facts.checks[i].Passed()).EndObject();
  }
  json.EndArray();
  json.Text("report", Lines(report.page.Text(IDC_TONER_REPORT)));
  json.EndObject();

  json.BeginArray("sensors");
  const auto sensorTexts = printer_status::SensorTexts(facts.words[printer_status::WORD_SENSORS]);
  for (std::size_t i = 0; i < sensorTexts.size(); ++i) {
    json.BeginObject().Text("key", SENSOR_KEYS[i]).Text("label", ToUtf8(printer_status::SENSOR_LABELS[i]));
    json.Number("bit", printer_status::FIRST_SENSOR_BIT + static_cast<int>(i)).Bool("set", facts.Sensor(i));
    json.Text("text", ToUtf8(sensorTexts[i])).EndObject();
  }
  json.EndArray();

  if (report.withSettings) {
    json.BeginArray("settings");
    for (const SettingRow& row : report.reading.settings) {
      json.BeginObject().Text("name", ToUtf8(row.name)).Number("parameter", row.parameter);
      if (row.value) {
        json.Number("value", *row.value);
      } else {
        json.Null("value");
      }
      json.BeginArray("choices");
      for (const SettingChoice& choice : row.choices) {
        json.BeginObject().Number("value", choice.value).Text("text", ToUtf8(choice.text)).EndObject();
      }
      json.EndArray().EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  return json.Finish();
}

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
  if (!up) return out;

  const Facts facts(report);
  metric("printer_status_word", "Raw status word as the printer reported it, by index.");
  for (std::size_t i = 0; i < facts.words.size(); ++i) {
    sample("printer_status_word", "index=\"" + std::to_string(i) + "\"", facts.words[i]);
  }
  metric("printer_status_word_count", "Number of status words in the latest reply.");
  sample("printer_status_word_count", "", facts.count);
  metric("printer_fault", "1 when the fault bit is set, by bit of status word 2.");
  for (const printer_status::FaultEntry& fault : printer_status::FaultTable()) {
    sample("printer_fault", "bit=\"" + std::to_string(BitOf(fault.mask)) + "\"", (facts.faultBits & fault.mask) != 0 ? 1 : 0);
  }
  metric("printer_fault_bits", "Status word 2 as an unsigned number; 0 when no fault.");
  sample("printer_fault_bits", "", facts.faultBits);
  metric("printer_id_word", "Identification word, by index.");
  for (std::size_t i = 0; i < report.cache.printerId.size(); ++i) {
    sample("printer_id_word", "index=\"" + std::to_string(i) + "\"", report.cache.printerId[i]);
  }
  metric("printer_pages_total", "Pages printed in the printer's life.");
  sample("printer_pages_total", "", facts.words[printer_status::WORD_TOTAL_PAGES]);
  metric("printer_pages_genuine", "Pages printed with genuine cartridges.");
  sample("printer_pages_genuine", "", facts.words[printer_status::WORD_GENUINE_PAGES]);
  metric("printer_toner_state", "Cartridge state; 0 when there is nothing to report.");
  sample("printer_toner_state", "", facts.toner.tonerState);
  metric("printer_toner_yield_pages", "Rated life of the cartridge in A4 pages.");
  sample("printer_toner_yield_pages", "", facts.toner.cartridgeYield);
  metric("printer_toner_used_pages", "A4 pages plus half the A5 pages printed with the cartridge.");
  sample("printer_toner_used_pages", "", facts.toner.PagesUsed());
  metric("printer_toner_remaining_pages", "A4 pages left before the rated life; 0 at or past it.");
  sample("printer_toner_remaining_pages", "", facts.Remaining());
  metric("printer_toner_near_end", "1 when the cartridge has reached its rated life.");
  sample("printer_toner_near_end", "", facts.nearEnd ? 1 : 0);
  metric("printer_toner_chip_check_ok", "1 when the toner chip record's check value matches, by record.");
  for (std::size_t i = 0; i < facts.checks.size(); ++i) {
    sample("printer_toner_chip_check_ok", "record=\"" + std::to_string(i + 1) + "\"", facts.checks[i].Passed() ? 1 : 0);
  }
  metric("printer_sensor", "1 when the sensor's bit of status word 0 is set.");
  for (std::size_t i = 0; i < std::size(SENSOR_KEYS); ++i) {
    sample("printer_sensor", "sensor=\"" + std::string(SENSOR_KEYS[i]) + "\"", facts.Sensor(i) ? 1 : 0);
  }
  if (report.withSettings) {
    metric("printer_setting_value", "Current value of a settings row's parameter, by parameter index.");
    std::set<std::int32_t> seen;  // two rows may show one parameter
    for (const SettingRow& row : report.reading.settings) {
      if (row.value && seen.insert(row.parameter).second) {
        sample("printer_setting_value", "parameter=\"" + std::to_string(row.parameter) + "\"", *row.value);
      }
    }
  }
  return out;
}

}  // namespace printer_tool
