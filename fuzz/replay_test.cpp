// Replays a fuzz target's seed corpus and saved crash inputs as ordinary tests, through the
// same entry function that libFuzzer calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/support/files.h"

namespace fuzz {

void CheckFailed(const char* condition, const char* file, int line) {
  ADD_FAILURE_AT(file, line) << "invariant broken: " << condition;
}

namespace {

struct SavedInput {
  std::string kind;  // corpus or crashes
  std::filesystem::path path;
  friend bool operator<(const SavedInput& a, const SavedInput& b) { return a.path < b.path; }
};

// Keeps the full path out of the test names.
void PrintTo(const SavedInput& input, std::ostream* out) { *out << input.kind << "/" << input.path.filename().string(); }

std::vector<SavedInput> SavedInputs() {
  std::vector<SavedInput> inputs;
  for (const char* kind : {"corpus", "crashes"}) {
    const std::filesystem::path folder = std::filesystem::path(FUZZ_INPUT_ROOT) / kind / FUZZ_TARGET_NAME;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
      if (entry.is_regular_file()) inputs.push_back({kind, entry.path()});
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::string TestName(const testing::TestParamInfo<SavedInput>& info) {
  std::string name = info.param.kind + "_" + info.param.path.filename().string();
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

class SavedInputTest : public testing::TestWithParam<SavedInput> {};

TEST_P(SavedInputTest, RunsCleanly) {
  const std::string bytes = testing_support::ReadWholeFile(GetParam().path);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A target whose folders are still empty replays nothing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SavedInputTest);
INSTANTIATE_TEST_SUITE_P(Replay, SavedInputTest, testing::ValuesIn(SavedInputs()), TestName);

}  // namespace
}  // namespace fuzz
