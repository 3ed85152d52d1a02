#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/host.h"

namespace sim {

namespace {

// Opening a converter costs far more than converting a short text, and a scenario holds
// hundreds of texts, read again at every operation: one converter serves them all.
class PrinterTextConverter {
 public:
  PrinterTextConverter() : converter_(iconv_open("CP936", "UTF-8")) {}
  ~PrinterTextConverter() {
    if (Valid()) iconv_close(converter_);
  }
  PrinterTextConverter(const PrinterTextConverter&) = delete;
  PrinterTextConverter& operator=(const PrinterTextConverter&) = delete;

  std::optional<std::string> Convert(std::string_view utf8) {
    if (!Valid()) return std::nullopt;
    const std::lock_guard<std::mutex> hold(mutex_);
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // forget any state a failed text left
    std::string input(utf8);
    // Code page 936 never takes more bytes than UTF-8 for the same text.
    std::vector<char> output(input.size() + 1);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t converted = iconv(converter_, &in, &inLeft, &out, &outLeft);
    if (converted == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    return std::string(output.data(), output.size() - outLeft);
  }

 private:
  bool Valid() const { return converter_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t converter_;
  std::mutex mutex_;
};

}  // namespace

std::optional<std::string> Utf8ToPrinterText(std::string_view utf8) {
  // Code page 936 keeps ASCII as it is.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(utf8);
  }
  static PrinterTextConverter converter;
  return converter.Convert(utf8);
}

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string ProcessVariable(const char* name) { return EnvironmentVariable(name); }

// setenv copies the value into memory of the C library's own, never the simulator's.
void SetProcessVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(getpid()); }

void Pause(std::chrono::microseconds span) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + span;
  // A sleeper wakes late: by tens of microseconds on an idle machine, by milliseconds on a busy
  // one. Only what lies beyond the last millisecond is slept; the rest is spun away.
  constexpr auto SLEEP_LATE = std::chrono::milliseconds(1);
  if (span > SLEEP_LATE) std::this_thread::sleep_for(span - SLEEP_LATE);
  // No yield: on a busy machine a yielding thread waits behind every other runnable one.
  while (Clock::now() < deadline) {
  }
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

}  // namespace sim
