/*
 * Each operation loads the port library afresh, looks up its four entry points and opens the USB
 * port. Only then does it pass a PortSession holding the three request functions to the caller's
 * callback, and it releases the library when Run returns. Probe, Query, Control and
 * ControlThenWrite are Run with fixed callbacks. When the file or an entry point is absent, the
 * reason is kept in missingEntryPoint_ and told to the prompts before Missing is returned.
 */
#include "link/port_library.h"

#include <algorithm>
#include <memory>

namespace printer_link {
namespace {

// Casts the symbol's address to the function pointer type Fn; Run treats a null result as a
// missing entry point.
template <typename Fn>
Fn Lookup(platform::LoadedLibrary& library, const char* name) {
  return reinterpret_cast<Fn>(library.Symbol(name));
}

}  // namespace

std::u16string MissingLibraryMessage() {
  const std::string_view name = PORT_LIBRARY_BASE_NAME;
  return u"找不到" + std::u16string(name.begin(), name.end()) + u".dll文件!";
}

Reply PortSession::Query(const QueryRequest& request) {
  // Zero-filled to the full capacity, so bytes the library leaves untouched read as 0.
  std::vector<std::uint8_t> buffer(request.capacity, 0);
  std::uint32_t length = 0;  // a library that never sets it has sent nothing
  Reply reply;
  reply.result = getCmd_(request.frame.bytes.data(), static_cast<std::int32_t>(request.frame.bytes.size()),
                         buffer.data(), static_cast<std::int32_t>(request.capacity), &length);
  // Example: capacity 512 and a reported 600 keep reportedLength 600 but only 512 bytes; a
  // reported 20 keeps 20 bytes.
  reply.reportedLength = length;
  // The library is trusted with the buffer, not with the count it reports.
  buffer.resize(std::min(length, request.capacity));
  reply.bytes = std::move(buffer);
  return reply;
}

std::uint8_t PortSession::Control(const ControlFrame& frame) {
  return setCmd_(frame.data(), static_cast<std::int32_t>(frame.size()));
}

std::uint8_t PortSession::Write(std::span<const std::uint8_t> data) {
  return writeUsb_(data.data(), static_cast<std::int32_t>(data.size()));
}

PortLibrary::PortLibrary(platform::LibraryLoader& loader, prompts::Prompts& prompts)
    : loader_(loader), prompts_(prompts) {}

PortState PortLibrary::Run(const std::function<void(PortSession&)>& requests, std::uint8_t* openResult) {
  // The library is released when `library` goes out of scope, on every path.
  std::unique_ptr<platform::LoadedLibrary> library = loader_.Load(PORT_LIBRARY_BASE_NAME);
  OpenUSBPortFn open = nullptr;
  PortSession session;
  if (library) {
    open = Lookup<OpenUSBPortFn>(*library, OPEN_USB_PORT);
    session.getCmd_ = Lookup<UsbPrinterGetCmdFn>(*library, USB_PRINTER_GET_CMD);
    session.setCmd_ = Lookup<UsbPrinterSetCmdFn>(*library, USB_PRINTER_SET_CMD);
    session.writeUsb_ = Lookup<PrinterWriteUsbFn>(*library, PRINTER_WRITE_USB);
  }
  // A library without all four entry points is no use to any operation: treat it as missing.
  if (!open || !session.getCmd_ || !session.setCmd_ || !session.writeUsb_) {
    // Names the first absent piece in the order they were looked up; with no library loaded, no
    // entry point is named.
    const char* missing = !library        ? ""
                          : !open           ? OPEN_USB_PORT
                          : !session.getCmd_ ? USB_PRINTER_GET_CMD
                          : !session.setCmd_ ? USB_PRINTER_SET_CMD
                                             : PRINTER_WRITE_USB;
    // Released before prompting, so the library is not held while the prompt runs.
    library.reset();
    missingEntryPoint_ = missing;
    prompts_.LibraryMissing(MissingLibraryMessage(), missing);
    return PortState::Missing;
  }
  // Cleared so MissingEntryPoint describes only the latest operation.
  missingEntryPoint_.reset();
  const std::uint8_t opened = open();
  if (openResult != nullptr) *openResult = opened;
  // Only exactly 1 lets the requests run, but openResult already carries any other value to the
  // caller.
  if (opened != 1) return PortState::Refused;
  requests(session);
  return PortState::Open;
}

std::uint8_t PortLibrary::Probe() {
  std::uint8_t opened = 0;
  const PortState state = Run([](PortSession&) {}, &opened);
  // On Missing, OpenUSBPort was never called, so the result is 0 whatever the library reported.
  return state == PortState::Missing ? 0 : opened;
}

QueryOutcome PortLibrary::Query(const QueryRequest& request) {
  QueryOutcome outcome;
  // openResult is filled even when Refused; reply keeps its defaults unless the callback ran.
  outcome.state = Run([&](PortSession& port) { outcome.reply = port.Query(request); }, &outcome.openResult);
  return outcome;
}

PortState PortLibrary::Control(const ControlFrame& frame) {
  return Run([&](PortSession& port) { port.Control(frame); });
}

// Both requests share one load and one open, so the block follows the control frame on the same
// open port; their own results are discarded.
PortState PortLibrary::ControlThenWrite(const ControlFrame& frame, std::span<const std::uint8_t> data) {
  return Run([&](PortSession& port) {
    port.Control(frame);
    port.Write(data);
  });
}

}  // namespace printer_link
