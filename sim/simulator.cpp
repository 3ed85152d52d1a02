/*
 * Answers the printer library's four entry points from a printer model: the built-in one, changed
 * by a scenario file when one is given. Load must come first; it builds the model, its layout, the
 * default and current parameter values, and takes back the run's askings. Frames whose answers
 * change from one asking to the next are counted in a text that RunMemory keeps between loads, so
 * a reloaded library goes on with the next answer. A CTRL_SAVE_PARAMS set command marks the next
 * PrinterWriteUsb as the parameter block; the values it carries go to the state file, or to memory
 * when there is none.
 */
#include "sim/simulator.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "link/frames.h"
#include "link/port_api.h"
#include "sim/host.h"
#include "sim/scenario.h"
#include "sim/state_file.h"

namespace sim {
namespace {

// A null pointer or a length of zero or less gives no bytes, so the pointer is never read.
std::span<const std::uint8_t> View(const std::uint8_t* data, std::int32_t length) {
  if (data == nullptr || length <= 0) return {};
  return {data, static_cast<std::size_t>(length)};
}

// Each byte as a space and two uppercase digits: {0x1B, 0x40} gives " 1B 40", ready to follow a
// name in a trace line.
std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    text += ' ';
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 0x0F];
  }
  return text;
}

// The four-iterator std::equal also demands equal lengths, so a frame that only begins like the
// control frame does not match.
bool SameFrame(std::span<const std::uint8_t> frame, const printer_link::ControlFrame& control) {
  return std::equal(frame.begin(), frame.end(), control.begin(), control.end());
}

// Only these two actions count; UsbPrinterSetCmd answers 0 to any other action frame.
bool IsPrinterAction(std::span<const std::uint8_t> frame) {
  const printer_link::ControlFrame cancel = printer_link::CTRL_PRINTER_ACTION(printer_link::ACTION_CANCEL_PRINT);
  const printer_link::ControlFrame restart = printer_link::CTRL_PRINTER_ACTION(printer_link::ACTION_RESTART_PRINTER);
  return SameFrame(frame, cancel) || SameFrame(frame, restart);
}

// Whether the answers change from one asking to another, so the askings must be counted.
template <typename T>
bool HasSequence(const Sequence<T>& sequence) {
  // A single entry keyed 1 answers every asking alike and needs no count; {1: A, 3: B} or a lone
  // {2: A} do.
  return sequence.size() > 1 || (!sequence.empty() && sequence.begin()->first != 1);
}

std::string HexWord(std::span<const std::uint8_t> bytes) {
  std::string text = Hex(bytes);
  // " 1B 40" becomes "1B40", so a frame is one space-free token in the memory's text.
  std::erase(text, ' ');
  return text;
}

// FNV-1a: a change of the scenario's text starts the count afresh.
std::uint64_t TextHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

constexpr char RUN_VARIABLE[] = "PRINTER_SIM_RUN";

class ProcessVariableMemory final : public RunMemory {
 public:
  std::string Read() override { return ProcessVariable(RUN_VARIABLE); }
  void Write(const std::string& text) override { SetProcessVariable(RUN_VARIABLE, text); }
};

}  // namespace

RunMemory& ProcessRunMemory() {
  static ProcessVariableMemory memory;
  return memory;
}

// The memory's text: "<process> <scenario hash> open=<n> <frame in hex>=<n> ...".
void Simulator::RecallAskings(std::string_view scenarioText) {
  // The process id and the scenario's hash, e.g. "4242 9137...". The counts are cleared first, so
  // a memory of another run leaves every count at zero.
  runKey_ = std::to_string(ProcessId()) + " " + std::to_string(TextHash(scenarioText));
  opens_ = 0;
  asked_.clear();
  const std::string text = memory_ != nullptr ? memory_->Read() : inMemory_;
  // Askings of another process (one that started this one) or of another scenario do not count.
  if (!text.starts_with(runKey_ + " ") && text != runKey_) return;
  std::string_view rest = std::string_view(text).substr(runKey_.size());
  while (!rest.empty()) {
    // Leading spaces are dropped; when only spaces remain, the whole rest goes and the loop ends.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    const std::string_view entry = rest.substr(0, rest.find(' '));
    rest.remove_prefix(entry.size());
    const auto equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    std::uint32_t count = 0;
    const std::string_view number = entry.substr(equals + 1);
    // A count that does not start with a digit drops the whole entry.
    if (std::from_chars(number.data(), number.data() + number.size(), count).ec != std::errc()) continue;
    const std::string_view name = entry.substr(0, equals);
    if (name == "open") {
      opens_ = count;
      continue;
    }
    Bytes frame;
    // Two digits per byte: "1B40" gives {0x1B, 0x40}; a lone last digit is ignored and a pair that
    // does not parse gives 0.
    for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
      std::uint8_t byte = 0;
      std::from_chars(name.data() + i, name.data() + i + 2, byte, 16);
      frame.push_back(byte);
    }
    asked_[frame] = count;
  }
}

void Simulator::KeepAskings() {
  // The whole text is rewritten each time, e.g. "4242 9137 open=2 1B40=3".
  std::string text = runKey_ + " open=" + std::to_string(opens_);
  for (const auto& [frame, count] : asked_) text += " " + HexWord(frame) + "=" + std::to_string(count);
  if (memory_ != nullptr) {
    memory_->Write(text);
  } else {
    inMemory_ = text;
  }
}

Environment Environment::FromProcess() {
  return {EnvironmentVariable("PRINTER_SIM_SCENARIO"), EnvironmentVariable("PRINTER_SIM_TRACE"),
          EnvironmentVariable("PRINTER_SIM_STATE")};
}

// By default a call really sleeps for the latency.
Simulator::Simulator() : wait_([](std::chrono::milliseconds span) { Pause(span); }) {}

void Simulator::Load(const Environment& environment) {
  environment_ = environment;
  // The model is rebuilt each load, so a scenario is applied to a fresh built-in printer rather
  // than over the last one.
  printer_ = BuiltInPrinter();
  std::string scenarioText;
  if (!environment_.scenarioPath.empty()) {
    const auto text = ReadTextFile(environment_.scenarioPath);
    if (!text) {
      Trace("scenario: cannot read " + environment_.scenarioPath);
    } else {
      for (const std::string& line : ApplyScenario(*text, printer_)) Trace(line);
      scenarioText = *text;
    }
  }
  // Without a readable scenario the key hashes the empty text.
  RecallAskings(scenarioText);
  layout_ = LayOut(printer_);
  defaults_ = ParameterValues(printer_);
  values_ = defaults_;

  std::optional<std::vector<std::int32_t>> saved = savedInMemory_;
  // With a state file its contents replace any values kept in memory.
  if (!environment_.statePath.empty()) saved = ReadStateFile(environment_.statePath);
  if (saved) {
    // Values saved for a different table (another scenario) would be read against the wrong
    // parameters, so they are set aside rather than applied.
    if (saved->size() == values_.size()) {
      values_ = *saved;
    } else {
      Trace("state: ignored " + std::to_string(saved->size()) + " saved values for " +
            std::to_string(values_.size()) + " parameters");
    }
  }
  // A save command from before the load does not carry over to the next write.
  saveCommandSeen_ = false;
  loaded_ = true;
}

std::uint8_t Simulator::OpenUSBPort() {
  saveCommandSeen_ = false;
  ++opens_;
  // Opens are kept only when the open results form a sequence; otherwise the count stays in this
  // object.
  if (HasSequence(printer_.openResults)) KeepAskings();
  const std::uint8_t* step = AnswerFor(printer_.openResults, opens_);
  // With no step for this open, the port opens with 1.
  const std::uint8_t result = step != nullptr ? *step : 1;
  Trace(std::string(printer_link::OPEN_USB_PORT) + " -> " + std::to_string(result));
  WaitLatency();
  return result;
}

std::uint8_t Simulator::UsbPrinterGetCmd(const std::uint8_t* frame, std::int32_t frameLength, std::uint8_t* reply,
                                         std::int32_t replyCapacity, std::uint32_t* replyLength) {
  const auto frameBytes = View(frame, frameLength);
  const sim::Bytes key(frameBytes.begin(), frameBytes.end());
  const FrameAnswer* step = nullptr;
  const auto sequence = printer_.answers.find(key);
  if (sequence != printer_.answers.end()) {
    std::uint32_t asking = 1;
    if (HasSequence(sequence->second)) {
      // Only sequenced frames are counted; any other frame is always its first asking.
      asking = ++asked_[key];
      KeepAskings();
    }
    step = AnswerFor(sequence->second, asking);
  }
  std::optional<sim::Bytes> answer;
  if (step != nullptr && step->bytes) {
    answer = step->bytes;
  } else if (printer_.builtIn) {
    answer = BuiltInReply(printer_, layout_, values_, frameBytes);
  }
  // A step's own result wins; otherwise getResult when there is an answer, and 0 when there is
  // none.
  const std::uint8_t result = step != nullptr && step->result ? *step->result : answer ? printer_.getResult : 0;

  const std::size_t capacity = reply == nullptr || replyCapacity <= 0 ? 0 : static_cast<std::size_t>(replyCapacity);
  // The answer is cut to the capacity: 10 bytes into a capacity of 4 writes 4.
  const std::size_t written = answer ? std::min(answer->size(), capacity) : 0;
  if (written > 0) std::copy_n(answer->begin(), written, reply);
  // A step may report a length other than the bytes written.
  const std::uint32_t reported = step != nullptr && step->length ? *step->length : static_cast<std::uint32_t>(written);
  if (replyLength != nullptr) *replyLength = reported;

  Trace(std::string(printer_link::USB_PRINTER_GET_CMD) + Hex(frameBytes) + " capacity=" + std::to_string(replyCapacity) +
        " length=" + std::to_string(reported) + " -> " + std::to_string(result));
  WaitLatency();
  return result;
}

std::uint8_t Simulator::UsbPrinterSetCmd(const std::uint8_t* frame, std::int32_t length) {
  const auto frameBytes = View(frame, length);
  std::uint8_t result = 1;
  // Any set command disarms a pending save, so only the command right before a write can mark it.
  saveCommandSeen_ = false;
  if (SameFrame(frameBytes, printer_link::CTRL_SAVE_PARAMS)) {
    saveCommandSeen_ = true;
  } else if (SameFrame(frameBytes, printer_link::CTRL_RESTORE_DEFAULTS)) {
    RestoreDefaults();
  } else if (!SameFrame(frameBytes, printer_link::CTRL_PARAM_READ_START) && !IsPrinterAction(frameBytes)) {
    // Any frame but the five known ones gives 0.
    result = 0;
  }
  Trace(std::string(printer_link::USB_PRINTER_SET_CMD) + Hex(frameBytes) + " -> " + std::to_string(result));
  WaitLatency();
  return result;
}

std::uint8_t Simulator::PrinterWriteUsb(const std::uint8_t* data, std::int32_t length) {
  const auto block = View(data, length);
  const bool isParameterBlock = saveCommandSeen_;
  saveCommandSeen_ = false;
  std::uint8_t result = 1;
  // Without a save command before it the data is a print job, which the printer just takes.
  if (isParameterBlock) {
    const std::size_t count = values_.size();
    // One 32-bit value per parameter: 30 parameters need exactly 120 bytes.
    if (block.size() % 4 != 0 || block.size() / 4 != count) {
      Trace("state: ignored parameter block of " + std::to_string(block.size()) + " bytes for " +
            std::to_string(count) + " parameters");
      result = 0;
    } else if (printer_.ignoreWrites) {
      // A printer that answers as if it took the block but keeps its values.
      Trace("state: dropped parameter block (ignore_writes = 1)");
    } else {
      AcceptParameterBlock({block.begin(), block.end()});
    }
  }
  Trace(std::string(printer_link::PRINTER_WRITE_USB) + Hex(block) + " -> " + std::to_string(result));
  WaitLatency();
  return result;
}

void Simulator::AcceptParameterBlock(const std::vector<std::uint8_t>& block) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    std::uint32_t bits = 0;
    // Little-endian: bytes FF FF FF FF give -1, the printer's default marker.
    for (std::size_t b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(block[4 * i + b]) << (8 * b);
    values_[i] = static_cast<std::int32_t>(bits);
  }
  // The caller has checked the size, so every index read here lies in the block.
  if (environment_.statePath.empty()) {
    savedInMemory_ = values_;
  } else if (!WriteStateFile(environment_.statePath, values_)) {
    Trace("state: cannot write " + environment_.statePath);
  }
}

void Simulator::RestoreDefaults() {
  values_ = defaults_;
  savedInMemory_.reset();
  // Removing the state file makes the next Load start from the defaults too.
  if (!environment_.statePath.empty()) RemoveFile(environment_.statePath);
}

void Simulator::WaitLatency() const {
  if (printer_.latencyMs > 0) wait_(std::chrono::milliseconds(printer_.latencyMs));
}

void Simulator::Trace(const std::string& line) const {
  if (environment_.tracePath.empty()) return;
  // Opened and closed per line: the library lives only for one operation, and several
  // processes may append to the same trace.
  std::FILE* file = OpenFile(environment_.tracePath, "ab");
  // A trace that cannot be opened is skipped without an error.
  if (file == nullptr) return;
  const std::string text = line + '\n';
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace sim
