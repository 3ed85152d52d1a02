/*
 * Checks that the simulator asks for the scenario's latency before each entry-point call, through
 * the wait function it is given. Each test writes its scenario into a folder named after the test
 * under the temp directory, removed before and after, and loads it into a simulator built with a
 * recorder of waits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/unit/sim/query.h"

namespace {

namespace fs = std::filesystem;

// The waits a simulator asked for, in milliseconds, in call order.
struct Waits {
  std::vector<long long> spans;
  sim::Simulator::Wait Recorder() {
    // The lambda keeps this, so the Waits must outlive the simulator.
    return [this](std::chrono::milliseconds span) { spans.push_back(span.count()); };
  }
};

class simLatency : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("sim_latency_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  sim::Environment Scenario(const std::string& text) {
    std::ofstream(folder / "scenario.txt") << text;
    return {(folder / "scenario.txt").string(), "", ""};
  }

  // One call of each entry point, the open first as every operation does.
  static void CallEveryEntryPoint(sim::Simulator& printer) {
    printer.OpenUSBPort();
    sim_testing::Ask(printer, printer_link::QUERY_STATUS_WORDS);
    printer.UsbPrinterSetCmd(printer_link::CTRL_PARAM_READ_START.data(), 8);
    const std::uint8_t data[] = {1, 2, 3, 4};
    printer.PrinterWriteUsb(data, 4);
  }

  fs::path folder;
};

TEST_F(simLatency, EveryCallWaitsTheScenarioLatency) {
  Waits waits;
  sim::Simulator printer(waits.Recorder());
  printer.Load(Scenario("latency_ms = 7\n"));
  CallEveryEntryPoint(printer);
  // Four calls, four waits of 7 ms each.
  EXPECT_EQ(waits.spans, (std::vector<long long>{7, 7, 7, 7}));
}

TEST_F(simLatency, NoLatencyNoWait) {
  Waits waits;
  sim::Simulator printer(waits.Recorder());
  // No latency, zero, and a later line setting 0 over 5 all ask for no wait, even across reloads
  // of one simulator.
  for (const char* text : {"", "latency_ms = 0\n", "latency_ms = 5\nlatency_ms = 0\n"}) {
    printer.Load(Scenario(text));
    CallEveryEntryPoint(printer);
  }
  EXPECT_TRUE(waits.spans.empty());
}

}  // namespace
