// A recording of everything the printer says during the window's start-up and one refresh,
// written as a scenario of the simulated printer so that anyone can replay it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/port_library.h"
#include "platform/library_loader.h"
#include "printerdata/printer_cache.h"
#include "tools/printer_status/report.h"

namespace printer_tool {

// One call into the port library as the program made it and the library answered it.
struct PortCall {
  enum class Kind { Open, Query, Control, Write };
  Kind kind = Kind::Open;
  std::uint8_t result = 0;
  std::vector<std::uint8_t> frame;  // query or control frame, or the data written
  // Queries only: the capacity passed, the length the library reported, and the bytes the
  // program keeps (the first min(reported, capacity) of the buffer).
  std::uint32_t capacity = 0;
  std::uint32_t reportedLength = 0;
  std::vector<std::uint8_t> reply;
};

// Hands out another loader's libraries with every entry-point call recorded. One recording
// loader may be alive at a time: the entry points it hands out are plain functions.
class RecordingLoader final : public platform::LibraryLoader {
 public:
  explicit RecordingLoader(platform::LibraryLoader& inner);
  ~RecordingLoader() override;
  RecordingLoader(const RecordingLoader&) = delete;
  RecordingLoader& operator=(const RecordingLoader&) = delete;

  std::unique_ptr<platform::LoadedLibrary> Load(std::string_view baseName) override;
  const std::vector<PortCall>& Calls() const { return calls_; }

 private:
  friend class RecordedLibrary;
  platform::LibraryLoader& inner_;
  std::vector<PortCall> calls_;
};

// What the read gave: the calls, and why it is no recording when the printer did not answer.
struct Recording {
  std::string unreachable;  // empty when the printer answered start-up and its status query
  std::vector<PortCall> calls;
  printerdata::PrinterCache cache;  // as the read left it
  std::size_t rowCount = 0;         // settings rows built
};

// The window's start-up with its settings rows, then one more status refresh, through `loader`
// wrapped for recording. Nothing is written to the printer but the parameter-read start.
Recording RecordPrinter(platform::LibraryLoader& loader, prompts::Prompts& prompts);

// Replaces the four identification words and the data of toner chip record 1 in every reply
// that holds them with fixed stand-ins, and gives record 1 a check value that passes or fails
// as the original did (with the same difference, where the record is whole).
void Redact(std::vector<PortCall>& calls);

struct RecordingHeader {
  std::string toolVersion;
  std::string time;  // when it was recorded, UTC
  bool redacted = false;
};

// The scenario text: a header of comments, then every answer in the order first asked. Frames
// asked again with another answer get numbered answers ("@n"), opens likewise.
std::string ScenarioText(const Recording& recording, const RecordingHeader& header);

// --record FILE: reads the printer, and only when it answered writes the recording, redacted
// when the header says so, into `path` atomically. EXIT_OK with the line to print, or
// EXIT_UNKNOWN with the error; no file is left behind on an error.
struct RecordOutcome {
  ExitCode code = EXIT_UNKNOWN;
  std::string message;
};
RecordOutcome RecordToFile(platform::LibraryLoader& loader, prompts::Prompts& prompts, const std::string& path,
                           const RecordingHeader& header);

// "2026-12-12T20:36:48Z".
std::string UtcTimeText(std::int64_t secondsSinceEpoch);

}  // namespace printer_tool
