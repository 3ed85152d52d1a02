// The simulated printer behind the four entry points: answers from the built-in printer or
// a scenario, keeps saved parameter values, and traces every call.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/printer_model.h"
#include "sim/replies.h"

namespace sim {

// Where the simulator's three files are; an empty path means that file is not used.
struct Environment {
  std::string scenarioPath;
  std::string tracePath;
  std::string statePath;

  // From PRINTER_SIM_SCENARIO, PRINTER_SIM_TRACE and PRINTER_SIM_STATE.
  static Environment FromProcess();
};

// Where the askings of one run of a program are kept between two loads of the library, so a
// frame asked again gets the next answer of its sequence. Empty text: nothing asked yet.
class RunMemory {
 public:
  virtual ~RunMemory() = default;
  virtual std::string Read() = 0;
  virtual void Write(const std::string& text) = 0;
};

// The exported library's: the variable PRINTER_SIM_RUN of the process, which lives exactly as
// long as the run and outlives the library between two operations.
RunMemory& ProcessRunMemory();

class Simulator {
 public:
  // How a call waits out the printer's latency; tests pass their own to see the waits.
  using Wait = std::function<void(std::chrono::milliseconds)>;

  Simulator();
  explicit Simulator(Wait wait) : wait_(std::move(wait)) {}

  // Keeps the run's askings in `memory` rather than in this object.
  void KeepRunIn(RunMemory& memory) { memory_ = &memory; }

  // Reads the scenario and the saved values afresh. Saved values kept in memory (no state
  // file) survive a reload.
  void Load(const Environment& environment);
  bool Loaded() const { return loaded_; }

  std::uint8_t OpenUSBPort();
  std::uint8_t UsbPrinterGetCmd(const std::uint8_t* frame, std::int32_t frameLength, std::uint8_t* reply,
                                std::int32_t replyCapacity, std::uint32_t* replyLength);
  std::uint8_t UsbPrinterSetCmd(const std::uint8_t* frame, std::int32_t length);
  std::uint8_t PrinterWriteUsb(const std::uint8_t* data, std::int32_t length);

  // The current parameter values, in table order.
  const std::vector<std::int32_t>& Values() const { return values_; }

 private:
  void Trace(const std::string& line) const;
  void WaitLatency() const;
  void AcceptParameterBlock(const std::vector<std::uint8_t>& block);
  void RestoreDefaults();
  // The run's askings: taken back at a load when they belong to this process and scenario.
  void RecallAskings(std::string_view scenarioText);
  void KeepAskings();

  Wait wait_;
  bool loaded_ = false;
  Environment environment_;
  PrinterModel printer_;
  PrinterLayout layout_;
  std::vector<std::int32_t> defaults_;  // the values the built-in printer or the scenario gives
  std::vector<std::int32_t> values_;
  std::optional<std::vector<std::int32_t>> savedInMemory_;
  bool saveCommandSeen_ = false;        // the next PrinterWriteUsb carries the parameter block

  RunMemory* memory_ = nullptr;         // none: the askings live in `inMemory_`
  std::string inMemory_;
  std::string runKey_;                  // the process and the scenario the askings belong to
  std::uint32_t opens_ = 0;             // OpenUSBPort calls of the run
  std::map<Bytes, std::uint32_t> asked_;  // askings of each frame that has a sequence
};

}  // namespace sim
