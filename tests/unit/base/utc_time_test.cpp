#include "base/utc_time.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(UtcTimeTest, WritesIso8601InUtc) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {951782400, "2000-02-29T00:00:00Z"},   // a leap day of a year divisible by 400
      {4107542399, "2100-02-28T23:59:59Z"},  // 2100 is no leap year
      {1797108005, "2026-12-12T20:40:05Z"},
      {2147483648, "2038-01-19T03:14:08Z"},  // past 32-bit time
  };
  for (const auto& c : cases) EXPECT_EQ(Iso8601Utc(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace base
