// The four C entry points. A variant library built with PRINTER_SIM_WITHOUT_<name> leaves
// that entry point out, to stand for a port library that lacks it.
#include "link/port_api.h"
#include "sim/simulator.h"

#if defined(_WIN32)
#include <windows.h>
#define PRINTER_SIM_EXPORT __declspec(dllexport)
#else
#define PRINTER_SIM_EXPORT __attribute__((visibility("default")))
#endif

namespace {

sim::Simulator& Printer() {
  static sim::Simulator printer = [] {
    sim::Simulator made;
    // The library is unloaded after every operation; the run's askings must outlive it.
    made.KeepRunIn(sim::ProcessRunMemory());
    return made;
  }();
  return printer;
}

// Every operation begins with OpenUSBPort, which loads; this covers a caller that does not.
sim::Simulator& LoadedPrinter() {
  sim::Simulator& printer = Printer();
  if (!printer.Loaded()) printer.Load(sim::Environment::FromProcess());
  return printer;
}

}  // namespace

extern "C" {

#if !defined(PRINTER_SIM_WITHOUT_OpenUSBPort)
PRINTER_SIM_EXPORT std::uint8_t PRINTER_PORT_CALL OpenUSBPort() {
  sim::Simulator& printer = Printer();
  // Each operation sees the scenario and the saved values as they are now.
  printer.Load(sim::Environment::FromProcess());
  return printer.OpenUSBPort();
}
#endif

#if !defined(PRINTER_SIM_WITHOUT_UsbPrinterGetCmd)
PRINTER_SIM_EXPORT std::uint8_t PRINTER_PORT_CALL UsbPrinterGetCmd(const std::uint8_t* frame, std::int32_t frameLength,
                                                                   std::uint8_t* reply, std::int32_t replyCapacity,
                                                                   std::uint32_t* replyLength) {
  return LoadedPrinter().UsbPrinterGetCmd(frame, frameLength, reply, replyCapacity, replyLength);
}
#endif

#if !defined(PRINTER_SIM_WITHOUT_UsbPrinterSetCmd)
PRINTER_SIM_EXPORT std::uint8_t PRINTER_PORT_CALL UsbPrinterSetCmd(const std::uint8_t* frame, std::int32_t length) {
  return LoadedPrinter().UsbPrinterSetCmd(frame, length);
}
#endif

#if !defined(PRINTER_SIM_WITHOUT_PrinterWriteUsb)
PRINTER_SIM_EXPORT std::uint8_t PRINTER_PORT_CALL PrinterWriteUsb(const std::uint8_t* data, std::int32_t length) {
  return LoadedPrinter().PrinterWriteUsb(data, length);
}
#endif
}

#if defined(_WIN32)
// The C++ runtime is linked into this library, and its start-up takes an emergency pool for
// exceptions (about 71 KB on x64, 18 KB on x86) from the process's C runtime heap that nothing
// ever gives back. The program loads and releases the library for every operation, so each
// refresh kept five of them. Give the pool back when the library is released; at process
// exit (reserved != null) the whole heap goes anyway.
namespace __gnu_cxx {
void __freeres() noexcept;
}

// The thread runtime linked in keeps its record of each thread in a thread-local slot that it
// takes at its first use and never frees, and the x86 start-up used it at every load: the
// unwind tables are registered under a lock set up through pthread_once, whose cancellation
// bookkeeping asks for the calling thread's record. A process has 1,088 slots, so after that
// many loads the next failed and the program ended. The library is linked with this in place of
// pthread_once for the runtime's calls (-Wl,--wrap, sim/CMakeLists.txt): the same guarantee, each
// function run once and callers waiting for it, with no thread record. Nothing here is cancelled.
extern "C" int __wrap_pthread_once(volatile LONG* once, void (*function)()) {
  enum : LONG { kNotRun = 0, kRunning = 1, kDone = 2 };
  if (InterlockedCompareExchange(once, kNotRun, kNotRun) == kDone) return 0;
  if (InterlockedCompareExchange(once, kRunning, kNotRun) == kNotRun) {
    function();
    InterlockedExchange(once, kDone);
    return 0;
  }
  while (InterlockedCompareExchange(once, kDone, kDone) != kDone) Sleep(0);
  return 0;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) __gnu_cxx::__freeres();
  return TRUE;
}
#endif
