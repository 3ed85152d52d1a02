// Everything the simulated printer answers with, before it is laid out into replies.
// Texts are held as the printer sends them: 8-bit, code page 936.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

inline constexpr int STATUS_WORD_COUNT = 20;
inline constexpr int TONER_RECORD_SIZE = 32;
inline constexpr int TONER_RECORD_DATA = 30;  // the check value takes the last two bytes
inline constexpr int TONER_RECORD_COUNT = 3;
inline constexpr int MAX_EDS_INDEX = 255;     // row lists carry the index in one byte

struct Parameter {
  std::string name;
  std::int32_t lower = 0;
  std::int32_t upper = 0;
  std::int32_t defaultValue = 0;
  std::int32_t value = -1;              // -1 stands for the default
  std::vector<std::string> options;     // one per value lower..upper; none for plain numbers
  std::optional<int> optionBase;        // pins the option-text number of value 0
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

using Bytes = std::vector<std::uint8_t>;
using TonerRecord = std::array<std::uint8_t, TONER_RECORD_SIZE>;

// What a frame is answered with from one asking on; what it leaves out comes from the
// built-in printer (bytes), the bytes delivered (length) or get_result (result).
struct FrameAnswer {
  std::optional<Bytes> bytes;
  std::optional<std::uint32_t> length;
  std::optional<std::uint8_t> result;
  friend bool operator==(const FrameAnswer&, const FrameAnswer&) = default;
};

// Answers by the asking (1 = the first of the run) from which each holds: the n-th asking
// takes the one with the highest number not above n.
template <typename T>
using Sequence = std::map<std::uint32_t, T>;

template <typename T>
const T* AnswerFor(const Sequence<T>& sequence, std::uint32_t asking) {
  auto after = sequence.upper_bound(asking);
  if (after == sequence.begin()) return nullptr;
  return &std::prev(after)->second;
}

struct PrinterModel {
  Sequence<std::uint8_t> openResults{{1, 1}};   // OpenUSBPort's result, by opening
  std::uint8_t getResult = 1;
  std::uint32_t latencyMs = 0;                  // how long every entry-point call takes
  bool ignoreWrites = false;                    // a saved parameter block is taken and dropped
  std::map<Bytes, Sequence<FrameAnswer>> answers;  // by exact frame
  bool builtIn = true;                          // frames no answer names get the built-in reply

  std::map<int, Parameter> parameters;          // by EDS index
  std::optional<std::vector<int>> rows;         // EDS index per row; default: every parameter in order
  std::map<int, std::string> optionTexts;       // explicit option texts by number
  std::map<int, std::string> itemNames;         // explicit row names by row number

  std::array<std::int32_t, STATUS_WORD_COUNT> statusWords{};
  std::string firmware;
  std::array<std::uint32_t, 4> printerId{};
  std::array<TonerRecord, TONER_RECORD_COUNT> tonerRecords{};
  bool tonerRaw = false;                        // keep the records' own check values
  std::vector<std::string> chipNames;           // option texts from chipNameBase (word 19) on

  Bytes blob;
  bool blobRaw = false;                         // the blob already carries its check value
  friend bool operator==(const PrinterModel&, const PrinterModel&) = default;
};

// The printer that answers when no scenario says otherwise.
PrinterModel BuiltInPrinter();

}  // namespace sim
