// Frames and opens whose answers change from one asking to the next, across the loads of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/files.h"
#include "tests/unit/sim/query.h"

namespace {

namespace fs = std::filesystem;

class MemoryOfTest final : public sim::RunMemory {
 public:
  std::string text;
  std::string Read() override { return text; }
  void Write(const std::string& written) override { text = written; }
};

class simSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("sim_sequence_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    environment = {(folder / "scenario.txt").string(), (folder / "trace.txt").string(), ""};
  }
  void TearDown() override { fs::remove_all(folder); }

  void Scenario(const std::string& text) const { std::ofstream(folder / "scenario.txt") << text; }

  // One operation as the program makes it: a fresh load, the open, one query.
  sim_testing::Answer Operation(const printer_link::QueryRequest& request) {
    sim::Simulator printer;
    printer.KeepRunIn(memory);
    printer.Load(environment);
    if (printer.OpenUSBPort() != 1) return {};
    return sim_testing::Ask(printer, request);
  }

  fs::path folder;
  sim::Environment environment;
  MemoryOfTest memory;
};

TEST_F(simSequence, EachAskingTakesTheLatestAnswerFromItsNumberOn) {
  Scenario("builtin = 0\n"
           "reply 17 00 04 = 01\n"
           "reply 17 00 04 @2 = 02 02\n"
           "length 17 00 04 @2 = 1\n"
           "reply 17 00 04 @4 = 04\n"
           "result 17 00 04 @4 = 0\n"
           "reply 17 00 00 = 56 00\n");
  struct Expected {
    sim::Bytes bytes;
    std::uint32_t length;
    std::uint8_t result;
  };
  // The third asking keeps the second's answer (its length cuts the bytes kept); after the
  // last, the last stays.
  const Expected expected[] = {{{0x01}, 1, 1}, {{0x02}, 1, 1}, {{0x02}, 1, 1},
                               {{0x04}, 1, 0}, {{0x04}, 1, 0}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const sim_testing::Answer status = Operation(printer_link::QUERY_STATUS_WORDS);
    EXPECT_EQ(status.bytes, expected[i].bytes) << "asking " << i + 1;
    EXPECT_EQ(status.length, expected[i].length) << "asking " << i + 1;
    EXPECT_EQ(status.result, expected[i].result) << "asking " << i + 1;
    // A frame without a sequence answers the same every time, and is not counted.
    EXPECT_EQ(Operation(printer_link::QUERY_FIRMWARE_VERSION).bytes, (sim::Bytes{0x56, 0x00}));
  }
  EXPECT_EQ(memory.text.find("170000"), std::string::npos) << memory.text;
  // Without the built-in printer, a frame the scenario does not name gets nothing.
  const sim_testing::Answer id = Operation(printer_link::QUERY_PRINTER_ID);
  EXPECT_EQ(id.result, 0);
  EXPECT_TRUE(id.bytes.empty());
}

TEST_F(simSequence, OpenResultsFollowTheOpensOfTheRun) {
  Scenario("open @2 = 0\nopen @3 = 2\n");
  std::vector<int> results;
  for (int i = 0; i < 4; ++i) {
    sim::Simulator printer;
    printer.KeepRunIn(memory);
    printer.Load(environment);
    results.push_back(printer.OpenUSBPort());
  }
  EXPECT_EQ(results, (std::vector<int>{1, 0, 2, 2}));
}

TEST_F(simSequence, AnotherScenarioOrAnotherProcessStartsTheCountAfresh) {
  Scenario("reply 17 00 08 = 01\nreply 17 00 08 @2 = 02\n");
  EXPECT_EQ(Operation(printer_link::QUERY_PRINTER_ID).bytes, sim::Bytes{0x01});
  EXPECT_EQ(Operation(printer_link::QUERY_PRINTER_ID).bytes, sim::Bytes{0x02});

  // The same sequence in a changed file: a new run.
  Scenario("reply 17 00 08 = 01\nreply 17 00 08 @2 = 02\n# changed\n");
  EXPECT_EQ(Operation(printer_link::QUERY_PRINTER_ID).bytes, sim::Bytes{0x01});

  // Askings a parent process left in the environment it handed down do not count here.
  const std::string kept = memory.text;
  memory.text = "0 " + kept.substr(kept.find(' ') + 1);
  ASSERT_NE(memory.text, kept);
  EXPECT_EQ(Operation(printer_link::QUERY_PRINTER_ID).bytes, sim::Bytes{0x01});
}

}  // namespace
