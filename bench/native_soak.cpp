// The native half of scripts/soak: the real start-up, then the status refresh again and again
// through the real port library, which loads the simulated printer with dlopen for every
// operation, as the window does. Built under AddressSanitizer, LeakSanitizer reports at exit
// whatever the refreshes left allocated.
//
// Usage: native_soak SIMULATOR_DIR WARM_UP REFRESHES [SCENARIO]
// Prints "start FIGURES" after the warm-up refreshes and "end FIGURES" after the others, each
// "VmData=N kB VmRSS=N kB fds=N" of this process; exit code 1 when a refresh drew nothing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/file_output.h"
#include "platform/library_loader.h"
#include "startup/startup_sequence.h"
#include "status/status_page.h"

namespace {

std::string Figures() {
  long data = -1;
  long resident = -1;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmData:", 0) == 0) data = std::atol(line.c_str() + 7);
    if (line.rfind("VmRSS:", 0) == 0) resident = std::atol(line.c_str() + 6);
  }
  long files = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error); !error && it != std::filesystem::directory_iterator();
       it.increment(error)) {
    ++files;
  }
  return "VmData=" + std::to_string(data) + " kB VmRSS=" + std::to_string(resident) + " kB fds=" + std::to_string(files);
}

bool Refresh(printer_link::PortLibrary& port, printerdata::PrinterCache& cache) {
  printer_status::CollectedStatus status;
  return printer_status::RefreshStatus({port, cache}, status, printer_status::RefreshRequest::Button) ==
         printer_status::RefreshOutcome::Drawn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: native_soak SIMULATOR_DIR WARM_UP REFRESHES [SCENARIO]\n");
    return 2;
  }
  const long warmUp = std::atol(argv[2]);
  const long refreshes = std::atol(argv[3]);
  if (argc > 4) setenv("PRINTER_SIM_SCENARIO", argv[4], 1);
  // The simulator keeps its saved values and trace only where it is told to.
  unsetenv("PRINTER_SIM_TRACE");

  const std::filesystem::path datFile = std::filesystem::temp_directory_path() / ("native_soak_" + std::to_string(getpid()) + ".bin");
  const std::unique_ptr<platform::LibraryLoader> loader = platform::MakeFolderLibraryLoader(argv[1]);
  // Nobody to ask: the soak goes on whatever it would have been told.
  prompts::QuietPrompts quiet(/*runStartup=*/true);
  printer_link::PortLibrary port(*loader, quiet);
  printerdata::PrinterCache cache;
  printer_status::CollectedStatus first;
  const startup::StartupResult started = startup::RunStartup(port, cache, first, [&](std::span<const std::uint8_t> blob) {
    platform::WriteWholeFile(datFile.c_str(), blob);
  });
  std::filesystem::remove(datFile);
  if (started.outcome != startup::StartupOutcome::Complete) {
    std::fprintf(stderr, "native_soak: the start-up did not complete\n");
    return 1;
  }
  for (long i = 0; i < warmUp; ++i) {
    if (!Refresh(port, cache)) return std::fprintf(stderr, "native_soak: warm-up refresh %ld drew nothing\n", i + 1), 1;
  }
  std::printf("start %s\n", Figures().c_str());
  for (long i = 0; i < refreshes; ++i) {
    if (!Refresh(port, cache)) return std::fprintf(stderr, "native_soak: refresh %ld drew nothing\n", i + 1), 1;
  }
  std::printf("end %s\n", Figures().c_str());
  return 0;
}
