// The program loads and releases the port library for every operation, so one process loads
// the simulated printer thousands of times a day. A release that keeps a thread-local slot
// behind ends the process after 1,088 loads (64 slots + 1,024 expansion slots).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "link/port_api.h"
#include "sim/printer_model.h"
#include "tests/e2e/harness/paths.h"

namespace {

TEST(SimulatedPrinterLibrary, LoadsAndAnswersMoreTimesThanAProcessHasThreadSlots) {
  const std::wstring path = e2e::SimulatorDir() + L"\\" + e2e::Widen(printer_link::PORT_LIBRARY_BASE_NAME) + L".dll";
  // The built-in printer opens with the same result at every asking.
  const sim::PrinterModel printer = sim::BuiltInPrinter();
  const std::uint8_t* first = sim::AnswerFor(printer.openResults, 1);
  ASSERT_NE(first, nullptr);
  const std::uint8_t opened = *first;
  constexpr int kLoads = 1200;
  for (int load = 0; load < kLoads; ++load) {
    HMODULE library = LoadLibraryW(path.c_str());
    ASSERT_NE(library, nullptr) << "load " << load << " failed, error " << GetLastError();
    const auto open = reinterpret_cast<OpenUSBPortFn>(
        reinterpret_cast<void*>(GetProcAddress(library, printer_link::OPEN_USB_PORT)));
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open(), opened) << "load " << load;
    ASSERT_TRUE(FreeLibrary(library));
  }
  // A slot is still there for whoever asks next.
  const DWORD slot = TlsAlloc();
  EXPECT_NE(slot, TLS_OUT_OF_INDEXES);
  if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
}

}  // namespace
