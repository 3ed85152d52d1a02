// Times the program's start-up and one status refresh natively: the real start-up sequence and
// refresh, through the real port library loading the simulated printer with dlopen. Usage: native_bench SIMULATOR_DIR SCENARIO RUNS
//
// For a latency of 0 and of 1 ms per call it prints the port-library calls, the median wall
// time and the own time (wall time less calls x latency). That own time still holds the port
// library's own work: the simulated printer is loaded afresh and reads its scenario for every
// operation. It is measured apart, by replaying the same calls straight into the library
// loaded per operation as the program loads it, and the last line is what is left for the
// program at 1 ms: "overhead start-up=A% refresh=B%".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "bench/port_trace.h"
#include "link/port_api.h"
#include "platform/file_output.h"
#include "platform/library_loader.h"
#include "printerdata/description_blob.h"
#include "startup/startup_sequence.h"
#include "status/status_page.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int LATENCIES_MS[] = {0, 1};

// A program's answers to the prompts, with nobody to ask: a run that had to tell something
// did not read the printer as it should have.
class QuietPrompts final : public prompts::Prompts {
 public:
  int told = 0;
  void LibraryMissing(std::u16string_view, std::string_view) override { ++told; }
  void DescriptionDiagnostic(std::u16string_view) override { ++told; }
  void ChipRecordDiagnostic(std::u16string_view) override { ++told; }
  void TonerLifeWarning(std::u16string_view) override { ++told; }
  void SettingsChanged(std::u16string_view) override { ++told; }
  void PrinterUnreachable(std::u16string_view) override { ++told; }
  bool ConfirmRestoreDefaults(std::u16string_view, std::u16string_view) override { return false; }
  void CommandAvailable(prompts::Command, bool) override {}
  bool StartupReached(const prompts::StartupProgress&) override { return true; }
};

// One run of the program: its port library and cache, read by the same start-up sequence.
class ProgramRun {
 public:
  ProgramRun(const std::string& simulatorDir, fs::path datFile)
      : loader_(platform::MakeFolderLibraryLoader(simulatorDir)), port_(*loader_, prompts_), datFile_(std::move(datFile)) {}

  bool StartUp() {
    printer_status::CollectedStatus status;
    const startup::StartupResult started =
        startup::RunStartup(port_, cache_, status, [this](std::span<const std::uint8_t> blob) {
          platform::WriteWholeFile(datFile_.c_str(), blob);
        });
    return started.outcome == startup::StartupOutcome::Complete && prompts_.told == 0 && !started.rows.empty();
  }

  // The status page's refresh button.
  void Refresh() {
    printer_status::CollectedStatus status;
    printer_status::RefreshStatus({port_, cache_}, status, printer_status::RefreshRequest::Button);
  }

 private:
  std::unique_ptr<platform::LibraryLoader> loader_;
  QuietPrompts prompts_;
  printer_link::PortLibrary port_;
  printerdata::PrinterCache cache_;
  fs::path datFile_;
};

// The port library alone answering the same calls, loaded afresh for each operation as the
// program loads it: the cost of the library and its loading, with nothing of the program
// around it. None when the library cannot be loaded.
std::optional<Clock::duration> ReplayPortCalls(const std::string& simulatorDir, const std::vector<bench::PortCall>& calls) {
  auto loader = platform::MakeFolderLibraryLoader(simulatorDir);
  std::unique_ptr<platform::LoadedLibrary> library;
  UsbPrinterGetCmdFn getCmd = nullptr;
  UsbPrinterSetCmdFn setCmd = nullptr;
  PrinterWriteUsbFn writeUsb = nullptr;
  std::vector<std::uint8_t> reply;
  const Clock::time_point start = Clock::now();
  for (const bench::PortCall& call : calls) {
    const auto length = static_cast<std::int32_t>(call.bytes.size());
    switch (call.entry) {
      case bench::EntryPoint::OpenUSBPort: {
        // Every operation starts with the open, on a library of its own.
        library.reset();
        library = loader->Load(printer_link::PORT_LIBRARY_BASE_NAME);
        if (!library) return std::nullopt;
        const auto open = reinterpret_cast<OpenUSBPortFn>(library->Symbol(printer_link::OPEN_USB_PORT));
        getCmd = reinterpret_cast<UsbPrinterGetCmdFn>(library->Symbol(printer_link::USB_PRINTER_GET_CMD));
        setCmd = reinterpret_cast<UsbPrinterSetCmdFn>(library->Symbol(printer_link::USB_PRINTER_SET_CMD));
        writeUsb = reinterpret_cast<PrinterWriteUsbFn>(library->Symbol(printer_link::PRINTER_WRITE_USB));
        if (!open || !getCmd || !setCmd || !writeUsb) return std::nullopt;
        open();
        break;
      }
      case bench::EntryPoint::UsbPrinterGetCmd: {
        if (!getCmd) return std::nullopt;
        reply.assign(static_cast<std::size_t>(std::max(call.capacity, 0)), 0);
        std::uint32_t replyLength = 0;
        getCmd(call.bytes.data(), length, reply.data(), call.capacity, &replyLength);
        break;
      }
      case bench::EntryPoint::UsbPrinterSetCmd:
        if (!setCmd) return std::nullopt;
        setCmd(call.bytes.data(), length);
        break;
      case bench::EntryPoint::PrinterWriteUsb:
        if (!writeUsb) return std::nullopt;
        writeUsb(call.bytes.data(), length);
        break;
    }
  }
  library.reset();
  return Clock::now() - start;
}

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// The process's processor time: what the work took, however busy the machine is otherwise.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Measurement {
  const char* name = "";
  int latencyMs = 0;
  std::size_t calls = 0;
  int runs = 0;
  double wallMs = 0;
  double cpuMs = 0;
  // The port library alone on the same calls at latency 0: the simulated printer's own work
  // and its loading, which sit inside the calls but are no part of the program.
  double libraryWallMs = 0;
  double libraryCpuMs = 0;

  // As the measure is defined: everything but the printer's latency.
  // The program's processor time at latency 0 (its work does not depend on the latency): on
  // a machine busy with other jobs the wall times above carry their waits, this does not.
  double programCpuMs = 0;

  double OwnMs() const { return wallMs - static_cast<double>(calls) * latencyMs; }
  double ProgramMs() const { return OwnMs() - libraryWallMs; }
  double Share(double ms) const { return wallMs > 0 ? 100 * ms / wallMs : 0; }
};

void Print(const Measurement& m) {
  std::printf("native %-9s latency %d ms  calls %5zu  wall %9.2f ms (median of %d, cpu %.2f ms)\n", m.name,
              m.latencyMs, m.calls, m.wallMs, m.runs, m.cpuMs);
  std::printf("  own (wall - calls x latency) %9.2f ms = %5.1f%%;  port library alone %.2f ms (cpu %.2f ms);"
              "  program %.2f ms = %.1f%%\n",
              m.OwnMs(), m.Share(m.OwnMs()), m.libraryWallMs, m.libraryCpuMs, m.ProgramMs(), m.Share(m.ProgramMs()));
  std::printf("  program's processor time (at latency 0) %.2f ms = %.1f%% of this wall time\n", m.programCpuMs,
              m.Share(m.programCpuMs));
}

class Bench {
 public:
  Bench(std::string simulatorDir, std::string scenario, int runs, fs::path work)
      : simulatorDir_(std::move(simulatorDir)), scenario_(std::move(scenario)), runs_(runs), work_(std::move(work)) {}

  // Start-up and refresh at one latency.
  bool Measure(int latencyMs, Measurement& startUp, Measurement& refresh) {
    const fs::path scenarioFile = work_ / ("scenario-" + std::to_string(latencyMs) + ".txt");
    std::ofstream(scenarioFile, std::ios::binary) << scenario_ << "\nlatency_ms = " << latencyMs << "\n";
    setenv("PRINTER_SIM_SCENARIO", scenarioFile.c_str(), 1);
    startUp = {"start-up", latencyMs, 0, runs_};
    refresh = {"refresh", latencyMs, 0, runs_};

    // The calls are counted from the trace of a run of their own: the trace's file appends
    // would otherwise be timed as part of the calls.
    const fs::path trace = work_ / "trace.txt";
    fs::remove(trace);
    setenv("PRINTER_SIM_TRACE", trace.c_str(), 1);
    std::vector<std::string> startUpCalls;
    std::vector<std::string> refreshCalls;
    {
      ProgramRun run(simulatorDir_, work_ / printerdata::DAT_FILE_NAME);
      if (!run.StartUp()) return Fail("the start-up did not read the printer");
      startUpCalls = bench::PortCallLines(ReadFile(trace));
      run.Refresh();
      refreshCalls = bench::PortCallLines(ReadFile(trace));
      refreshCalls.erase(refreshCalls.begin(), refreshCalls.begin() + static_cast<std::ptrdiff_t>(startUpCalls.size()));
    }
    unsetenv("PRINTER_SIM_TRACE");
    startUp.calls = startUpCalls.size();
    refresh.calls = refreshCalls.size();

    std::vector<double> wall[2];
    std::vector<double> cpu[2];
    for (int r = 0; r < runs_; ++r) {
      ProgramRun run(simulatorDir_, work_ / printerdata::DAT_FILE_NAME);
      const Clock::time_point start = Clock::now();
      const double startCpu = CpuMs();
      if (!run.StartUp()) return Fail("a timed start-up did not read the printer");
      const Clock::time_point started = Clock::now();
      const double startedCpu = CpuMs();
      run.Refresh();
      wall[0].push_back(Milliseconds(started - start));
      wall[1].push_back(Milliseconds(Clock::now() - started));
      cpu[0].push_back(startedCpu - startCpu);
      cpu[1].push_back(CpuMs() - startedCpu);
    }
    startUp.wallMs = Median(wall[0]);
    refresh.wallMs = Median(wall[1]);
    startUp.cpuMs = Median(cpu[0]);
    refresh.cpuMs = Median(cpu[1]);

    // The library's own share does not depend on the latency, and is measured without it.
    if (latencyMs == 0) {
      library_[0] = Replay(startUpCalls);
      library_[1] = Replay(refreshCalls);
      if (!library_[0] || !library_[1]) return Fail("the simulated printer cannot be loaded for the replay");
    }
    if (latencyMs == 0) {
      programCpuMs_[0] = startUp.cpuMs - library_[0]->second;
      programCpuMs_[1] = refresh.cpuMs - library_[1]->second;
    }
    std::tie(startUp.libraryWallMs, startUp.libraryCpuMs) = *library_[0];
    std::tie(refresh.libraryWallMs, refresh.libraryCpuMs) = *library_[1];
    startUp.programCpuMs = programCpuMs_[0];
    refresh.programCpuMs = programCpuMs_[1];
    return true;
  }

 private:
  static bool Fail(const char* why) {
    std::fprintf(stderr, "native_bench: %s\n", why);
    return false;
  }

  // Median wall and processor time of the library alone answering the same calls.
  std::optional<std::pair<double, double>> Replay(const std::vector<std::string>& lines) {
    const auto calls = bench::ParsePortCalls(lines);
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int r = 0; r < runs_; ++r) {
      const double startCpu = CpuMs();
      const auto spent = ReplayPortCalls(simulatorDir_, calls);
      if (!spent) return std::nullopt;
      cpu.push_back(CpuMs() - startCpu);
      wall.push_back(Milliseconds(*spent));
    }
    return std::make_pair(Median(wall), Median(cpu));
  }

  std::string simulatorDir_;
  std::string scenario_;
  int runs_;
  fs::path work_;
  std::optional<std::pair<double, double>> library_[2];
  double programCpuMs_[2] = {0, 0};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: native_bench SIMULATOR_DIR SCENARIO RUNS\n");
    return 2;
  }
  const std::string scenario = ReadFile(argv[2]);
  const int runs = std::atoi(argv[3]);
  if (scenario.empty() || runs < 1) {
    std::fprintf(stderr, "native_bench: no scenario in %s, or no runs\n", argv[2]);
    return 2;
  }
  const fs::path work = fs::temp_directory_path() / ("native-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  unsetenv("PRINTER_SIM_STATE");

  Measurement startUp{"start-up"};
  Measurement refresh{"refresh"};
  Bench bench(argv[1], scenario, runs, work);
  bool ok = true;
  for (int latency : LATENCIES_MS) {
    ok = bench.Measure(latency, startUp, refresh);
    if (!ok) break;
    Print(startUp);
    Print(refresh);
  }
  fs::remove_all(work);
  if (!ok) return 1;
  // The program's own share: the printer's latency and the port library's own work left out.
  std::printf("overhead start-up=%.1f%% refresh=%.1f%%\n", startUp.Share(startUp.ProgramMs()),
              refresh.Share(refresh.ProgramMs()));
  return 0;
}
