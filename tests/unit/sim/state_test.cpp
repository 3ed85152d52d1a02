/*
 * Exercises parameter values saved through the simulator. A save command followed by a parameter
 * block changes what the parameter query answers, and the values are written to the state file
 * when the environment names one. A restore command brings back the scenario's values and removes
 * the file. Blocks of the wrong size, saved files holding a different number of values, and a
 * printer told to ignore writes all leave the values unchanged, and each case is recorded in the
 * trace file. Every test works in its own temporary folder, using a two-parameter scenario.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/unit/sim/query.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

class simState : public ::testing::Test {
 protected:
  // The folder is named after the test so tests never share files, and it is emptied both before
  // and after each test.
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("sim_state_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Parameter 0 is given value -1 and parameter 1 value 1, so an untouched printer answers {-1,
    // 1}.
    std::ofstream(folder / "scenario.txt") << "params.clear = 1\n"
                                              "param 0 = 浓度 | 1 | 7 | 4 | -1\n"
                                              "param 1 = 模式 | 0 | 1 | 0 | 1 | 关闭 / 开启\n";
    environment = {(folder / "scenario.txt").string(), (folder / "trace.txt").string(), (folder / "state.txt").string()};
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::vector<std::int32_t> Values(sim::Simulator& printer) {
    return sim_testing::Int32s(sim_testing::Ask(printer, printer_link::QUERY_PNT_PARAMS).bytes);
  }

  // Opens the port, sends the 8-byte save frame, then writes the block. The order matters: a block
  // written with no save command before it is taken as print data.
  static void Save(sim::Simulator& printer, const std::vector<std::int32_t>& values) {
    printer.OpenUSBPort();
    printer.UsbPrinterSetCmd(printer_link::CTRL_SAVE_PARAMS.data(), 8);
    const std::vector<std::uint8_t> block = printer_link::ParameterBlock(values);
    printer.PrinterWriteUsb(block.data(), static_cast<std::int32_t>(block.size()));
  }

  std::string Trace() const { return testing_support::ReadWholeFile(folder / "trace.txt"); }

  fs::path folder;
  sim::Environment environment;
};

// The first simulator is destroyed at the end of the inner scope, so "later" can only get {6, 0}
// from the state file. The restore removes that file, and a third load falls back to the scenario.
TEST_F(simState, SavedValuesOutliveTheLibraryUntilRestored) {
  {
    sim::Simulator printer;
    printer.Load(environment);
    ASSERT_EQ(Values(printer), (std::vector<std::int32_t>{-1, 1}));
    Save(printer, {6, 0});
    EXPECT_EQ(Values(printer), (std::vector<std::int32_t>{6, 0}));
  }
  sim::Simulator later;
  later.Load(environment);
  EXPECT_EQ(Values(later), (std::vector<std::int32_t>{6, 0}));

  later.UsbPrinterSetCmd(printer_link::CTRL_RESTORE_DEFAULTS.data(), 8);
  EXPECT_EQ(Values(later), (std::vector<std::int32_t>{-1, 1}));
  EXPECT_FALSE(fs::exists(folder / "state.txt"));
  sim::Simulator afterRestore;
  afterRestore.Load(environment);
  EXPECT_EQ(Values(afterRestore), (std::vector<std::int32_t>{-1, 1}));
}

// With no state path, a second Load of the same simulator still answers the saved {3, 0}, but a
// new simulator answers the scenario's {-1, 1}.
TEST_F(simState, WithoutStateFileValuesLiveWhileLoaded) {
  environment.statePath.clear();
  sim::Simulator printer;
  printer.Load(environment);
  Save(printer, {3, 0});
  printer.Load(environment);
  EXPECT_EQ(Values(printer), (std::vector<std::int32_t>{3, 0}));
  sim::Simulator fresh;
  fresh.Load(environment);
  EXPECT_EQ(Values(fresh), (std::vector<std::int32_t>{-1, 1}));
}

// Three values make 12 bytes for a 2-parameter table, and the 6-byte partial block returns 0. Both
// are traced as ignored, the first message coming before its write's trace line, and the values
// and state file stay untouched.
TEST_F(simState, BlocksThatDoNotFitTheTableAreIgnoredAndTraced) {
  sim::Simulator printer;
  printer.Load(environment);
  Save(printer, {5, 0, 9});
  printer.UsbPrinterSetCmd(printer_link::CTRL_SAVE_PARAMS.data(), 8);
  const std::uint8_t partial[6] = {5, 0, 0, 0, 1, 0};
  EXPECT_EQ(printer.PrinterWriteUsb(partial, 6), 0);
  // A block with no save command before it is print data, not parameters.
  const std::vector<std::uint8_t> block = printer_link::ParameterBlock(std::vector<std::int32_t>{5, 0});
  EXPECT_EQ(printer.PrinterWriteUsb(block.data(), 8), 1);

  EXPECT_EQ(Values(printer), (std::vector<std::int32_t>{-1, 1}));
  EXPECT_FALSE(fs::exists(folder / "state.txt"));
  const std::string trace = Trace();
  EXPECT_NE(trace.find("state: ignored parameter block of 12 bytes for 2 parameters\n"
                       "PrinterWriteUsb 05 00 00 00 00 00 00 00 09 00 00 00 -> 0\n"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("state: ignored parameter block of 6 bytes for 2 parameters\n"), std::string::npos) << trace;
}

// Three saved values against two parameters are set aside. The whole trace is exactly the message
// and the one parameter query.
TEST_F(simState, SavedValuesForAnotherTableAreSetAside) {
  std::ofstream(folder / "state.txt") << "1 2 3\n";
  sim::Simulator printer;
  printer.Load(environment);
  EXPECT_EQ(Values(printer), (std::vector<std::int32_t>{-1, 1}));
  EXPECT_EQ(Trace(),
            "state: ignored 3 saved values for 2 parameters\n"
            "UsbPrinterGetCmd 17 00 02 capacity=512 length=8 -> 1\n");
}

}  // namespace

namespace {

// Writes still answer 1, but the block is dropped, traced, and never saved. Appending
// "ignore_writes = 0" and reloading the same simulator lets the later line win, and the same save
// then applies.
TEST_F(simState, APrinterThatIgnoresWritesAnswersYesAndKeepsItsValues) {
  std::ofstream(folder / "scenario.txt", std::ios::app) << "ignore_writes = 1\n";
  sim::Simulator printer;
  printer.Load(environment);
  Save(printer, {6, 0});
  EXPECT_EQ(Values(printer), (std::vector<std::int32_t>{-1, 1}));
  EXPECT_FALSE(fs::exists(folder / "state.txt"));
  const std::string trace = Trace();
  EXPECT_NE(trace.find("state: dropped parameter block (ignore_writes = 1)\n"
                       "PrinterWriteUsb 06 00 00 00 00 00 00 00 -> 1\n"),
            std::string::npos)
      << trace;
  // Restored to taking them, the same save applies.
  std::ofstream(folder / "scenario.txt", std::ios::app) << "ignore_writes = 0\n";
  printer.Load(environment);
  Save(printer, {6, 0});
  EXPECT_EQ(Values(printer), (std::vector<std::int32_t>{6, 0}));
}

}  // namespace
