// The watcher's decision loop, natively, for scripts/soak-watch: POLLS polls, each one
// operation of the real port library against the simulated printer (loaded and released every
// time), its reading, the notification logic and the history with its file written as the
// watcher writes it. The printer changes every few polls, through faults, a worn cartridge and
// a closed port, so every path runs. Prints the process's resident memory, heap in use and open
// files every tenth of the run, at the start (after a warm-up that fills the history) and at
// the end; exits 1 when the heap in use rose above its first half's highest or the open files
// grew.
// Usage: watch_soak SIMULATOR_DIR WORK_DIR [POLLS]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "link/port_library.h"
#include "platform/library_loader.h"
#include "watch/history.h"
#include "watch/poll_schedule.h"
#include "watch/watch_state.h"

namespace {

struct Usage {
  long residentKb = 0;
  long openFiles = 0;
  long heapBytes = 0;  // allocated and not freed: a leak shows here byte by byte
};

Usage Measure() {
  Usage usage;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) usage.residentKb = std::atol(line.c_str() + 6);
  }
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++usage.openFiles;
  usage.heapBytes = static_cast<long>(mallinfo2().uordblks);
  return usage;
}

// The printer as it is at poll i: a cycle of states that holds each for a few polls.
const char* Scenario(int i) {
  static const char* const STATES[] = {
      "",                                            // healthy
      "status.word 2 = 0x10\nstatus.word 8 = 27\n",  // cover open
      "status.word 2 = 0x12\nstatus.word 8 = 27\n",  // and a jam
      "toner.printed_a4 = 3000\n",                    // worn cartridge
      "open = 0\n",                                   // not connected
      "status.word 2 = 0x4000\n",                     // a bit with no message
  };
  return STATES[(i / 3) % std::size(STATES)];
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  // As the watcher saves: a temporary file, then renamed over the old one.
  const std::filesystem::path temporary = path.string() + ".tmp";
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << text;
  std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: watch_soak SIMULATOR_DIR WORK_DIR [POLLS]\n");
    return 2;
  }
  const std::filesystem::path work = argv[2];
  const int polls = argc > 3 ? std::atoi(argv[3]) : 10000;
  std::filesystem::create_directories(work);
  const std::filesystem::path scenario = work / "scenario.txt";
  const std::filesystem::path history = work / "history.jsonl";
  setenv("PRINTER_SIM_SCENARIO", scenario.c_str(), 1);
  unsetenv("PRINTER_SIM_TRACE");

  prompts::QuietPrompts prompts;
  const auto loader = platform::MakeFolderLibraryLoader(argv[1]);
  printer_link::PortLibrary port(*loader, prompts);
  watch::PollSchedule schedule(watch::MIN_INTERVAL_SECONDS);
  watch::AlertLogic alerts;
  std::vector<watch::HistoryEntry> entries;
  long firstHalfPeak = 0;  // the heap's highest in the first half, after the warm-up
  long notices = 0;
  long changes = 0;
  long opened = 0;
  Usage start;
  const int warmUp = polls / 10;
  for (int i = 0; i < polls; ++i) {
    if (i > 0 && i % (polls / 10) == 0) {
      const Usage now = Measure();
      std::printf("native watch soak: after %5d polls rss_kb=%ld heap_bytes=%ld open_files=%ld\n", i, now.residentKb,
                  now.heapBytes, now.openFiles);
      std::fflush(stdout);
      if (i > warmUp && i <= polls / 2) firstHalfPeak = std::max(firstHalfPeak, now.heapBytes);
    }
    // Measured after the first line is out, whose buffer is the process's to keep.
    if (i == warmUp) {
      start = Measure();
      firstHalfPeak = start.heapBytes;
    }
    if (i % 3 == 0) WriteText(scenario, Scenario(i));
    const printer_link::QueryOutcome outcome = port.Query(printer_link::QUERY_STATUS_WORDS);
    const bool open = outcome.state == printer_link::PortState::Open;
    opened += open;
    schedule.Polled(open);
    const watch::PollOutcome polled = alerts.Apply(watch::ReadingFromReply(outcome.state, outcome.reply.bytes), i * 5);
    notices += static_cast<long>(polled.notices.size());
    changes += polled.changed;
    std::vector<watch::HistoryEntry> added = watch::EntriesFor(polled, watch::FormatTime(2026, 12, 12, 0, 0, 0));
    if (!added.empty()) {
      watch::AddToHistory(entries, std::move(added));
      WriteText(history, watch::HistoryFileText(entries));
    }
  }
  const Usage end = Measure();
  std::printf("native watch soak: polls=%d opened=%ld state_changes=%ld notices=%ld history=%zu\n", polls, opened, changes,
              notices, entries.size());
  std::printf("native watch soak: start (after %d polls) rss_kb=%ld heap_bytes=%ld open_files=%ld\n", warmUp,
              start.residentKb, start.heapBytes, start.openFiles);
  std::printf("native watch soak: end   (after %d polls) rss_kb=%ld heap_bytes=%ld open_files=%ld\n", polls,
              end.residentKb, end.heapBytes, end.openFiles);
  // Resident pages move with the allocator's caches, and the heap in use moves by a few hundred
  // bytes as its per-thread caches fill and empty; a leak keeps setting new highs, so the end
  // may not exceed the first half's highest. Open files may not grow at all.
  const bool grew = end.openFiles > start.openFiles || end.heapBytes > firstHalfPeak;
  std::printf("native watch soak: first half's highest heap_bytes=%ld: %s\n", firstHalfPeak,
              grew ? "GREW" : "nothing grew");
  return grew ? 1 : 0;
}
