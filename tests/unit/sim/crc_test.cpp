#include "sim/crc.h"

#include <gtest/gtest.h>

#include "tests/support/bytes.h"
#include "tests/support/check_vectors.h"

namespace {

using testing_support::Ascii;

// The simulated printer computes both check values on its own; it must agree with the same
// known answers as the program.
TEST(simCrc, ModbusKnownAnswers) {
  for (const testing_support::CheckVector& v : testing_support::MODBUS_VECTORS) {
    EXPECT_EQ(sim::Crc16Modbus(Ascii(v.bytes)), v.value) << testing_support::Hex(Ascii(v.bytes));
  }
}

TEST(simCrc, ChipKnownAnswers) {
  for (const testing_support::CheckVector& v : testing_support::CHIP_VECTORS) {
    EXPECT_EQ(sim::ChipCrc16(Ascii(v.bytes)), v.value) << testing_support::Hex(Ascii(v.bytes));
  }
}

}  // namespace
