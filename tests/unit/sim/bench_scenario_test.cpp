// The benchmark's printer must be one the simulator takes whole: a line it ignored, or a row
// left without option texts, would make the benchmark measure a smaller printer.
#include <gtest/gtest.h>

#include "sim/replies.h"
#include "sim/scenario.h"
#include "tests/support/files.h"

namespace {

TEST(simBenchScenario, LargestPrinterIsWhole) {
  const std::string text = testing_support::ReadWholeFile(BENCH_SCENARIO);
  ASSERT_FALSE(text.empty()) << BENCH_SCENARIO;
  sim::PrinterModel printer = sim::BuiltInPrinter();
  EXPECT_EQ(sim::ApplyScenario(text, printer), std::vector<std::string>{});

  const sim::PrinterLayout layout = sim::LayOut(printer);
  ASSERT_EQ(layout.rows.size(), 30U);
  for (std::size_t r = 0; r < layout.rows.size(); ++r) {
    const sim::Row& row = layout.rows[r];
    const sim::Parameter& parameter = printer.parameters.at(row.edsIndex);
    EXPECT_EQ(parameter.upper - parameter.lower + 1, 32) << "row " << r;
    ASSERT_NE(row.optionBase, sim::NO_OPTION_TEXT) << "row " << r;
    for (int v = parameter.lower; v <= parameter.upper; ++v) {
      EXPECT_TRUE(layout.optionTexts.contains((row.optionBase + v) & 0xFF)) << "row " << r << " value " << v;
    }
    EXPECT_TRUE(layout.itemNames.contains(static_cast<int>(r)));
  }

  const std::int32_t chipNameBase = printer.statusWords[19];
  ASSERT_NE(chipNameBase, 0);
  EXPECT_EQ(layout.optionTexts.at(chipNameBase), printer.chipNames.at(0));
}

}  // namespace
