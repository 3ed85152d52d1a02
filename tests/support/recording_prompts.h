// Prompts that record what the logic told or asked, in order, with scripted answers; and a
// status face that records the parts it was handed. Both can share one log with the fake
// printer, so a test sees prompts, parts and port calls interleaved.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "prompts/prompts.h"
#include "status/status_page.h"
#include "tests/support/fake_port_library.h"
#include "tests/support/text.h"

namespace testing_support {

inline const char* StepName(prompts::StartupStep step) {
  switch (step) {
    case prompts::StartupStep::Probe: return "Probe";
    case prompts::StartupStep::Description: return "Description";
    case prompts::StartupStep::ParameterTable: return "ParameterTable";
    case prompts::StartupStep::ParameterValues: return "ParameterValues";
    case prompts::StartupStep::Status: return "Status";
    case prompts::StartupStep::RowLists: return "RowLists";
    case prompts::StartupStep::ItemNames: return "ItemNames";
    case prompts::StartupStep::OptionTexts: return "OptionTexts";
  }
  return "?";
}

inline const char* CommandName(prompts::Command command) {
  switch (command) {
    case prompts::Command::RefreshStatus: return "RefreshStatus";
    case prompts::Command::SaveSettings: return "SaveSettings";
    case prompts::Command::RestoreDefaults: return "RestoreDefaults";
    case prompts::Command::PrinterAction: return "PrinterAction";
  }
  return "?";
}

class RecordingPrompts : public prompts::Prompts {
 public:
  // With a printer, each entry also says whether an operation held the library at that moment.
  explicit RecordingPrompts(const FakePrinter* printer = nullptr, std::vector<std::string>* log = nullptr)
      : printer_(printer), log_(log) {}

  // "LibraryMissing <entry point>", "DescriptionDiagnostic <text>", "ChipRecordDiagnostic <text>",
  // "TonerLifeWarning <text>", "SettingsChanged <text>", "PrinterUnreachable <text>",
  // "ConfirmRestoreDefaults <question>",
  // "CommandAvailable <command> 0|1", "StartupReached <step> <done>/<total>"; with " (loaded)"
  // appended when a printer is given and held the library.
  std::vector<std::string> entries;
  // The text of every message, warning, notice and question, in order: what boxes would show.
  std::vector<std::u16string> texts;
  // Answers for the restore confirmation, in order; yes when none is left.
  std::deque<bool> confirmations;
  // StartupReached answers false from this many calls on; never when negative.
  int stopAfter = -1;
  int startupCalls = 0;

  // The entries other than commands and progress: what a person would have seen.
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const std::string& entry : entries) {
      if (entry.rfind("CommandAvailable", 0) != 0 && entry.rfind("StartupReached", 0) != 0) told.push_back(entry);
    }
    return told;
  }

  void LibraryMissing(std::u16string_view message, std::string_view missingEntryPoint) override {
    texts.emplace_back(message);
    Record("LibraryMissing " + std::string(missingEntryPoint));
  }
  void DescriptionDiagnostic(std::u16string_view message) override { Told("DescriptionDiagnostic ", message); }
  void ChipRecordDiagnostic(std::u16string_view message) override { Told("ChipRecordDiagnostic ", message); }
  void TonerLifeWarning(std::u16string_view message) override { Told("TonerLifeWarning ", message); }
  void SettingsChanged(std::u16string_view notice) override { Told("SettingsChanged ", notice); }
  void PrinterUnreachable(std::u16string_view message) override { Told("PrinterUnreachable ", message); }
  bool ConfirmRestoreDefaults(std::u16string_view question, std::u16string_view) override {
    Told("ConfirmRestoreDefaults ", question);
    if (confirmations.empty()) return true;
    const bool answer = confirmations.front();
    confirmations.pop_front();
    return answer;
  }
  void CommandAvailable(prompts::Command command, bool available) override {
    Record(std::string("CommandAvailable ") + CommandName(command) + (available ? " 1" : " 0"));
  }
  bool StartupReached(const prompts::StartupProgress& progress) override {
    Record(std::string("StartupReached ") + StepName(progress.step) + " " + std::to_string(progress.done) + "/" +
           std::to_string(progress.total));
    return stopAfter < 0 || startupCalls++ < stopAfter;
  }

 private:
  void Told(const char* name, std::u16string_view text) {
    texts.emplace_back(text);
    Record(name + Utf8(text));
  }
  void Record(std::string entry) {
    if (printer_ != nullptr && printer_->Loaded()) entry += " (loaded)";
    if (log_ != nullptr) log_->push_back(entry);
    entries.push_back(std::move(entry));
  }

  const FakePrinter* printer_;
  std::vector<std::string>* log_;
};

// Keeps the parts like CollectedStatus, and logs each as it arrives.
class RecordingStatusFace : public printer_status::StatusFace {
 public:
  explicit RecordingStatusFace(std::vector<std::string>* log = nullptr) : log_(log) {}

  printer_status::CollectedStatus collected;
  std::vector<std::string> parts;

  void DrawStatusReport(const printer_status::StatusReportView& view) override {
    Record("DrawStatusReport");
    collected.DrawStatusReport(view);
  }
  void DrawTonerReport(const printer_status::TonerView& view) override {
    Record("DrawTonerReport");
    collected.DrawTonerReport(view);
  }
  void DrawSensorPanel(const printer_status::SensorPanelView& view) override {
    Record("DrawSensorPanel");
    collected.DrawSensorPanel(view);
  }

 private:
  void Record(const char* part) {
    if (log_ != nullptr) log_->push_back(part);
    parts.emplace_back(part);
  }
  std::vector<std::string>* log_;
};

}  // namespace testing_support
