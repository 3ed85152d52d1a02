/*
 * Records one full read of the printer, the start-up and one status refresh, and writes it as a
 * scenario text for the simulated printer. RecordingLoader wraps each library it loads in a
 * RecordedLibrary, which swaps four entry points for static hooks. Each hook calls the real
 * function and appends the call, its bytes and its result to the loader's list. The hooks reach
 * their instance through the static current pointer, so the most recently created wrapper is the
 * one that records. RecordToFile then redacts if asked, builds the header and the answers per
 * frame, and writes the text with WriteFileAtomically.
 */
#include "tools/printer_status/recording.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "base/hex.h"
#include "base/utf8.h"
#include "link/frames.h"
#include "link/port_api.h"
#include "platform/atomic_file.h"
#include "printerdata/description_blob.h"
#include "status/status_page.h"
#include "status/status_report.h"
#include "status/status_words.h"
#include "status/toner_report.h"
#include "tools/printer_status/read_cycle.h"

namespace printer_tool {

using Bytes = std::vector<std::uint8_t>;

// The library of one operation, its entry points replaced by recording ones. The port library
// calls plain functions, so they find the library through `current`.
class RecordedLibrary final : public platform::LoadedLibrary {
 public:
  // Registering in the constructor sends every hooked call to the newest wrapper. The destructor
  // clears current only while it still points here, so destroying an older wrapper leaves a newer
  // one recording.
  RecordedLibrary(RecordingLoader& loader, std::unique_ptr<platform::LoadedLibrary> inner)
      : loader_(loader), inner_(std::move(inner)) {
    current = this;
  }
  ~RecordedLibrary() override {
    if (current == this) current = nullptr;
  }
  RecordedLibrary(const RecordedLibrary&) = delete;
  RecordedLibrary& operator=(const RecordedLibrary&) = delete;

  // Each hooked name keeps the real function pointer and hands back the static hook instead. Every
  // other entry point passes through unchanged.
  void* Symbol(const char* name) override {
    void* real = inner_->Symbol(name);
    // A missing entry point stays missing.
    if (real == nullptr) return nullptr;
    const std::string_view entry(name);
    if (entry == printer_link::OPEN_USB_PORT) {
      open_ = reinterpret_cast<OpenUSBPortFn>(real);
      return reinterpret_cast<void*>(&Open);
    }
    if (entry == printer_link::USB_PRINTER_GET_CMD) {
      getCmd_ = reinterpret_cast<UsbPrinterGetCmdFn>(real);
      return reinterpret_cast<void*>(&GetCmd);
    }
    if (entry == printer_link::USB_PRINTER_SET_CMD) {
      setCmd_ = reinterpret_cast<UsbPrinterSetCmdFn>(real);
      return reinterpret_cast<void*>(&SetCmd);
    }
    if (entry == printer_link::PRINTER_WRITE_USB) {
      writeUsb_ = reinterpret_cast<PrinterWriteUsbFn>(real);
      return reinterpret_cast<void*>(&WriteUsb);
    }
    return real;
  }

 private:
  // Null data or a length of zero or less is recorded as an empty byte list.
  static Bytes Copy(const std::uint8_t* data, std::int32_t length) {
    if (data == nullptr || length <= 0) return {};
    return Bytes(data, data + length);
  }
  // Calls go into the loader's list, which outlives this wrapper; loader_ must stay alive as long
  // as the wrapper does.
  void Keep(PortCall call) { loader_.calls_.push_back(std::move(call)); }

  static std::uint8_t PRINTER_PORT_CALL Open() {
    // The real call runs first so that its result can be recorded. Each hook relies on current
    // pointing at a live wrapper.
    const std::uint8_t result = current->open_();
    current->Keep({PortCall::Kind::Open, result, {}, 0, 0, {}});
    return result;
  }
  static std::uint8_t PRINTER_PORT_CALL GetCmd(const std::uint8_t* frame, std::int32_t frameLength, std::uint8_t* reply,
                                               std::int32_t capacity, std::uint32_t* length) {
    const std::uint8_t result = current->getCmd_(frame, frameLength, reply, capacity, length);
    PortCall call{PortCall::Kind::Query, result, Copy(frame, frameLength), 0, 0, {}};
    // A negative capacity becomes 0, and a null length pointer records 0, so the copy below takes
    // nothing. With capacity 64 and a reported length of 200, 64 bytes are kept while
    // reportedLength stays 200, which the scenario's length line preserves.
    call.capacity = capacity > 0 ? static_cast<std::uint32_t>(capacity) : 0;
    call.reportedLength = length != nullptr ? *length : 0;
    // What the program keeps, and never more than the buffer holds.
    call.reply = Copy(reply, static_cast<std::int32_t>(std::min(call.reportedLength, call.capacity)));
    current->Keep(std::move(call));
    return result;
  }
  static std::uint8_t PRINTER_PORT_CALL SetCmd(const std::uint8_t* frame, std::int32_t length) {
    const std::uint8_t result = current->setCmd_(frame, length);
    current->Keep({PortCall::Kind::Control, result, Copy(frame, length), 0, 0, {}});
    return result;
  }
  static std::uint8_t PRINTER_PORT_CALL WriteUsb(const std::uint8_t* data, std::int32_t length) {
    const std::uint8_t result = current->writeUsb_(data, length);
    current->Keep({PortCall::Kind::Write, result, Copy(data, length), 0, 0, {}});
    return result;
  }

  // Shared by all instances, since the hooks are plain functions with no instance to capture.
  static inline RecordedLibrary* current = nullptr;
  RecordingLoader& loader_;
  std::unique_ptr<platform::LoadedLibrary> inner_;
  OpenUSBPortFn open_ = nullptr;
  UsbPrinterGetCmdFn getCmd_ = nullptr;
  UsbPrinterSetCmdFn setCmd_ = nullptr;
  PrinterWriteUsbFn writeUsb_ = nullptr;
};

RecordingLoader::RecordingLoader(platform::LibraryLoader& inner) : inner_(inner) {}
RecordingLoader::~RecordingLoader() = default;

std::unique_ptr<platform::LoadedLibrary> RecordingLoader::Load(std::string_view baseName) {
  std::unique_ptr<platform::LoadedLibrary> library = inner_.Load(baseName);
  // A failed load stays null, so the port library sees the same missing library it would see
  // without recording.
  if (!library) return nullptr;
  return std::make_unique<RecordedLibrary>(*this, std::move(library));
}

// Settings rows are always read when recording. The refresh with the Button request runs only when
// the start-up reached the status, and its collected status is discarded because only the port
// calls matter. recording.cache, filled by these reads, later feeds the header.
Recording RecordPrinter(platform::LibraryLoader& loader, prompts::Prompts& prompts) {
  RecordingLoader recorder(loader);
  printer_link::PortLibrary port(recorder, prompts);
  Recording recording;
  const Reading reading = ReadPrinter(port, recording.cache, true);
  recording.unreachable = reading.unreachable;
  recording.rowCount = reading.settings.size();
  if (recording.unreachable.empty()) {
    printer_status::CollectedStatus refreshed;
    printer_status::RefreshStatus({port, recording.cache}, refreshed, printer_status::RefreshRequest::Button);
  }
  // The calls are taken after the refresh, so the list holds both the start-up and the refresh.
  recording.calls = recorder.Calls();
  return recording;
}

namespace {

// A call matches only a query whose frame equals the request's frame byte for byte, lengths
// included.
bool Is(const PortCall& call, const printer_link::QueryRequest& request) {
  return call.kind == PortCall::Kind::Query &&
         std::equal(call.frame.begin(), call.frame.end(), request.frame.bytes.begin(), request.frame.bytes.end());
}

// A fixed stand-in for one byte, and another where the original happens to be the first, so
// that every byte replaced differs from what the printer sent.
std::uint8_t StandIn(std::uint8_t original, std::uint8_t standIn) {
  return original == standIn ? static_cast<std::uint8_t>(standIn ^ 0xFF) : standIn;
}

// The identification words become 0x11111111, 0x22222222, 0x33333333 and 0x44444444.
void RedactIdentification(Bytes& reply) {
  // Byte i gets 0x11 times (i/4 + 1): bytes 0-3 get 0x11 and bytes 4-7 get 0x22, unless the
  // original already held that value. The loop stops at the reply's end or at sizeof(PrinterId),
  // whichever comes first.
  for (std::size_t i = 0; i < reply.size() && i < sizeof(printerdata::PrinterId); ++i) {
    reply[i] = StandIn(reply[i], static_cast<std::uint8_t>(0x11 * (i / 4 + 1)));
  }
}

// The last two bytes of a record hold its check value, written low byte first below; the bytes
// before them are the checked data.
constexpr std::size_t CHECKED_BYTES = printerdata::TONER_RECORD_SIZE - 2;
constexpr std::uint8_t RECORD_STAND_IN = 'Z';

// As much of the reply as fits is copied into zeroed records, so missing bytes read as zero, and
// then record 1 is checked.
bool Record1Passes(const Bytes& reply) {
  printerdata::TonerChipRecords records{};
  std::copy_n(reply.begin(), std::min(reply.size(), records.size()), records.begin());
  return printer_status::CheckChipRecord(records, 1)->Passed();
}

void RedactChipRecord1(Bytes& reply) {
  const std::size_t present = std::min(reply.size(), printerdata::TONER_RECORD_SIZE);
  if (present == 0) return;
  // The full copy lets each chosen byte be compared with the original and lets the record be
  // restored when no choice works.
  const Bytes original = reply;
  printerdata::TonerChipRecords records{};
  std::copy_n(reply.begin(), std::min(reply.size(), records.size()), records.begin());
  const printer_status::ChipRecordCheck before = *printer_status::CheckChipRecord(records, 1);

  // Only the data bytes are replaced; a cut-short reply has fewer of them, between 1 and
  // CHECKED_BYTES.
  const std::size_t data = std::min(present, CHECKED_BYTES);
  for (std::size_t i = 0; i < data; ++i) reply[i] = StandIn(reply[i], RECORD_STAND_IN);
  if (present == printerdata::TONER_RECORD_SIZE) {
    // The same difference between the stored and the computed value as before.
    const std::uint16_t computed = printer_status::ChipCrc16(std::span<const std::uint8_t>(reply).first(CHECKED_BYTES));
    // Example: stored and computed both 0x1234 before redaction, and the new data computes to
    // 0xABCD. The new stored value is then 0xABCD ^ 0x1234 ^ 0x1234, which is 0xABCD.
    const auto stored = static_cast<std::uint16_t>(computed ^ before.computed ^ before.stored);
    reply[CHECKED_BYTES] = static_cast<std::uint8_t>(stored);
    reply[CHECKED_BYTES + 1] = static_cast<std::uint8_t>(stored >> 8);
    return;
  }
  // A record cut short has no room for a check value of its own: the outcome is kept by
  // choosing the last (up to) two stand-in bytes, each still unlike the original.
  const bool passed = before.Passed();
  if (Record1Passes(reply) == passed) return;
  // Only the last one or two data bytes are searched. With 30 data bytes, 65536 pairs are tried;
  // with 1 byte, 256 values. The low byte of choice goes to the earlier position. A choice that
  // leaves any byte equal to its original is passed over.
  const std::size_t first = data - std::min<std::size_t>(data, 2);
  const std::uint32_t choices = 1U << (8 * (data - first));
  for (std::uint32_t choice = 0; choice < choices; ++choice) {
    bool allDiffer = true;
    for (std::size_t i = first; i < data; ++i) {
      reply[i] = static_cast<std::uint8_t>(choice >> (8 * (i - first)));
      allDiffer = allDiffer && reply[i] != original[i];
    }
    if (allDiffer && Record1Passes(reply) == passed) return;
  }
  // No stand-in keeps the outcome: the record stays as it was rather than show another check.
  std::copy_n(original.begin(), data, reply.begin());
}

std::string Hex(const Bytes& bytes) { return base::HexBytes(bytes); }

// Known queries get their names. A three-byte frame starting with QUERY_MARK is named by its group
// and by the number in its third byte. Anything else is shown as hex.
std::string FrameName(const PortCall& call) {
  using namespace printer_link;
  if (Is(call, QUERY_FIRMWARE_VERSION)) return "firmware version";
  if (Is(call, QUERY_EDS_TABLE)) return "parameter table";
  if (Is(call, QUERY_PNT_PARAMS)) return "parameter values";
  if (Is(call, QUERY_EDS_BLOB)) return "description";
  if (Is(call, QUERY_STATUS_WORDS)) return "status words";
  if (Is(call, QUERY_TONER_CHIPS)) return "toner chip records";
  if (Is(call, QUERY_PRINTER_ID)) return "identification";
  if (call.frame.size() == 3 && call.frame[0] == QUERY_MARK) {
    const std::string number = std::to_string(call.frame[2]);
    if (call.frame[1] == GROUP_OPTION_TEXT) return "option text " + number;
    if (call.frame[1] == GROUP_ROW_LIST) return "row list " + number;
    if (call.frame[1] == GROUP_ITEM_NAME) return "item name " + number;
  }
  return "frame " + Hex(call.frame);
}

// Printer texts may hold line breaks or other controls, which would end a comment line.
std::string OneLine(std::u16string_view text) {
  std::string line = base::ToUtf8(text);
  for (char& c : line) {
    // Each control byte and DEL becomes '?'. Multibyte UTF-8 sequences use only bytes of 0x80 and
    // above, so they pass through whole.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return line;
}

// Writes exactly `digits` hex digits, highest first, padding with zeros and dropping higher
// digits: HexNumber(0x1A, 4) gives 0x001A.
std::string HexNumber(std::uint32_t value, int digits) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += DIGITS[(value >> shift) & 0xF];
  return "0x" + text;
}

// The firmware text comes from the first firmware-version reply. The build number is read from the
// cached status words only when enough words were read to include WORD_FIRMWARE_BUILD; otherwise
// it is 0.
std::string Header(const Recording& recording, const RecordingHeader& header) {
  const printerdata::PrinterCache& cache = recording.cache;
  std::string out = "# A recording of a printer by printer-status " + header.toolVersion + ", " + header.time + ":\n";
  out += "# the window's start-up and one status refresh, every answer as the printer gave it.\n";
  out += "# Replay it with the simulated printer: PRINTER_SIM_SCENARIO=<this file> (sim/README.md).\n";
  std::u16string firmware;
  for (const PortCall& call : recording.calls) {
    if (Is(call, printer_link::QUERY_FIRMWARE_VERSION)) {
      firmware = printer_status::FirmwareVersionText(call.reply);
      break;
    }
  }
  const std::int32_t build = cache.statusWords && cache.statusWordCount > static_cast<std::int32_t>(printer_status::WORD_FIRMWARE_BUILD)
                                 ? (*cache.statusWords)[printer_status::WORD_FIRMWARE_BUILD]
                                 : 0;
  out += "# firmware: " + OneLine(firmware) + " b" + std::to_string(build) + "\n";
  if (cache.edsBlob) {
    const printerdata::BlobCheck check = printerdata::CheckEdsBlob(*cache.edsBlob);
    out += "# description: " + std::to_string(cache.edsBlob->size()) + " bytes, check value " +
           HexNumber(check.stored, 8) + (check.passed ? " (passes)" : " (fails: computed " + HexNumber(check.computed, 4) + ")") +
           "\n";
  }
  // The rows actually read are set beside the count the printer reports in its row lists. A table
  // that was never read counts as 0.
  out += "# settings rows: " + std::to_string(recording.rowCount) + " (the printer reports " +
         std::to_string(cache.rowLists.rowCount) + "); parameters: " +
         std::to_string(cache.edsTable ? cache.edsTable->size() : 0) + " described, " +
         std::to_string(cache.pntParams ? cache.pntParams->size() : 0) + " values\n";
  // The redaction notes depend only on the header's flag, so they assume Redact ran on these calls
  // whenever the flag is set.
  if (header.redacted) {
    out += "# redacted: the four identification words (frame 17 00 08) and the data bytes 0-29 of toner chip\n";
    out += "# record 1 (frame 17 00 07) were replaced with fixed stand-ins; record 1's check value was\n";
    out += "# recomputed so that it passes or fails as the printer's did.\n";
  } else {
    out += "# not redacted: this file holds the printer's identification words and its toner chip records.\n";
    out += "# Record again with --redact to replace them before sharing the file.\n";
  }
  return out;
}

// Equality over reply, reported length and result lets ScenarioText skip an answer identical to
// the one before it.
struct Answer {
  Bytes reply;
  std::uint32_t reportedLength = 0;
  std::uint8_t result = 0;
  friend bool operator==(const Answer&, const Answer&) = default;
};

}  // namespace

// Works on the recorded replies after the read, so the printer saw nothing different. Every
// matching reply is redacted, repeats from the refresh included.
void Redact(std::vector<PortCall>& calls) {
  for (PortCall& call : calls) {
    if (Is(call, printer_link::QUERY_PRINTER_ID)) RedactIdentification(call.reply);
    if (Is(call, printer_link::QUERY_TONER_CHIPS)) RedactChipRecord1(call.reply);
  }
}

std::string ScenarioText(const Recording& recording, const RecordingHeader& header) {
  std::string out = Header(recording, header);
  out += "\n# Frames not recorded here get no answer.\nbuiltin = 0\n";

  // Opens: the probe's result, then each change, numbered by the opening it happened at.
  out += "\n# port opens, the first one the probe\n";
  // Every open is counted, but a line is written only when the result changes: results 1, 1, 0, 0,
  // 1 give open = 1, open @3 = 0 and open @5 = 1.
  std::uint32_t opening = 0;
  std::optional<std::uint8_t> previous;
  for (const PortCall& call : recording.calls) {
    if (call.kind != PortCall::Kind::Open) continue;
    ++opening;
    if (previous == call.result) continue;
    out += opening == 1 ? "open = " : "open @" + std::to_string(opening) + " = ";
    out += std::to_string(call.result) + "\n";
    previous = call.result;
  }

  // Every query frame in the order first asked, with its answers in the order given.
  std::vector<const PortCall*> firsts;
  // answers is keyed by frame bytes and would sort them, so firsts keeps the order in which frames
  // were first asked. The pointers stay valid because recording.calls is not changed here.
  std::map<Bytes, std::vector<Answer>> answers;
  for (const PortCall& call : recording.calls) {
    if (call.kind != PortCall::Kind::Query) continue;
    std::vector<Answer>& list = answers[call.frame];
    if (list.empty()) firsts.push_back(&call);
    list.push_back({call.reply, call.reportedLength, call.result});
  }
  for (const PortCall* first : firsts) {
    const std::vector<Answer>& list = answers[first->frame];
    out += "\n# " + FrameName(*first) + "\n";
    const std::string frame = Hex(first->frame);
    for (std::size_t k = 0; k < list.size(); ++k) {
      // An answer equal to the one before is skipped but still counted in k, so @ numbers keep
      // each ask's position: answers A, A, B write the plain key for A and @3 for B.
      if (k > 0 && list[k] == list[k - 1]) continue;
      const std::string key = frame + (k == 0 ? "" : " @" + std::to_string(k + 1));
      out += "reply " + key + " =" + (list[k].reply.empty() ? "" : " " + Hex(list[k].reply)) + "\n";
      // A length line appears only when the reported length differs from the bytes kept, as with a
      // reply cut at the buffer's capacity. A result line appears only for results other than 1.
      if (list[k].reportedLength != list[k].reply.size()) {
        out += "length " + key + " = " + std::to_string(list[k].reportedLength) + "\n";
      }
      if (list[k].result != 1) out += "result " + key + " = " + std::to_string(list[k].result) + "\n";
    }
  }
  return out;
}

RecordOutcome RecordToFile(platform::LibraryLoader& loader, prompts::Prompts& prompts, const std::string& path,
                           const RecordingHeader& header) {
  Recording recording = RecordPrinter(loader, prompts);
  // An unreachable printer gets no file and the UNKNOWN exit code.
  if (!recording.unreachable.empty()) return {EXIT_UNKNOWN, recording.unreachable + "; nothing was recorded"};
  if (header.redacted) Redact(recording.calls);
  const std::string text = ScenarioText(recording, header);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!platform::WriteFileAtomically(path, bytes)) return {EXIT_UNKNOWN, "cannot write " + path};
  // Every query call is counted, repeats included, so the number can exceed the reply lines in the
  // file.
  std::size_t queries = 0;
  for (const PortCall& call : recording.calls) queries += call.kind == PortCall::Kind::Query ? 1 : 0;
  return {EXIT_OK, "recorded " + std::to_string(queries) + " answers of the printer into " + path +
                       (header.redacted ? " (identification and chip serial replaced)" : " (not redacted)")};
}

// Splits seconds since the epoch into a civil date and a time of day with std::chrono, and writes
// YYYY-MM-DDTHH:MM:SSZ with two-digit fields zero-padded. For example, 0 gives
// 1970-01-01T00:00:00Z.
std::string UtcTimeText(std::int64_t secondsSinceEpoch) {
  using namespace std::chrono;
  const sys_seconds time{seconds{secondsSinceEpoch}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  const auto two = [](std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return std::to_string(static_cast<int>(date.year())) + "-" + two(static_cast<unsigned>(date.month())) + "-" +
         two(static_cast<unsigned>(date.day())) + "T" + two(clock.hours().count()) + ":" + two(clock.minutes().count()) +
         ":" + two(clock.seconds().count()) + "Z";
}

}  // namespace printer_tool
