// Reading the simulated printer's trace back as the port-library calls it records.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "link/port_api.h"

namespace bench {

enum class EntryPoint { OpenUSBPort, UsbPrinterGetCmd, UsbPrinterSetCmd, PrinterWriteUsb };

struct PortCall {
  EntryPoint entry = EntryPoint::OpenUSBPort;
  std::vector<std::uint8_t> bytes;  // the frame or the data block
  std::int32_t capacity = 0;        // the reply buffer of a query
};

// The lines of the trace that record a call; the simulator's own remarks are left out.
inline std::vector<std::string> PortCallLines(std::string_view trace) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(trace)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const char* entry : {printer_link::OPEN_USB_PORT, printer_link::USB_PRINTER_GET_CMD,
                              printer_link::USB_PRINTER_SET_CMD, printer_link::PRINTER_WRITE_USB}) {
      if (line.starts_with(std::string(entry) + ' ')) {
        lines.push_back(line);
        break;
      }
    }
  }
  return lines;
}

// "UsbPrinterGetCmd 17 00 03 capacity=512 length=20 -> 1" and the like, one call each.
inline std::vector<PortCall> ParsePortCalls(const std::vector<std::string>& lines) {
  std::vector<PortCall> calls;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    PortCall call;
    if (name == printer_link::USB_PRINTER_GET_CMD) call.entry = EntryPoint::UsbPrinterGetCmd;
    if (name == printer_link::USB_PRINTER_SET_CMD) call.entry = EntryPoint::UsbPrinterSetCmd;
    if (name == printer_link::PRINTER_WRITE_USB) call.entry = EntryPoint::PrinterWriteUsb;
    for (std::string word; words >> word && word != "->";) {
      if (word.starts_with("capacity=")) {
        call.capacity = std::stoi(word.substr(9));
      } else if (word.size() == 2 && word.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
        call.bytes.push_back(static_cast<std::uint8_t>(std::stoi(word, nullptr, 16)));
      }
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace bench
