// Writes the seed corpora: the simulated printer's built-in replies, laid out as each fuzz
// target reads its input, plus a few replies that a broken library could give.
// Usage: fuzz_seeds CORPUS_ROOT  (writes CORPUS_ROOT/<target>/<seed>)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzzed_printer.h"
#include "sim/printer_model.h"
#include "sim/replies.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

struct BuiltIn {
  sim::PrinterModel printer = sim::BuiltInPrinter();
  sim::PrinterLayout layout = sim::LayOut(printer);
  std::vector<std::int32_t> values = sim::ParameterValues(printer);

  Bytes Reply(const printer_link::QueryFrame& frame) const {
    return sim::BuiltInReply(printer, layout, values, frame.bytes).value_or(Bytes{});
  }

  // Every frame the built-in printer answers, in the order start-up asks.
  std::vector<fuzz::Answer> Answers() const {
    std::vector<fuzz::Answer> answers;
    auto add = [&](printer_link::QueryFrame frame) {
      if (auto reply = sim::BuiltInReply(printer, layout, values, frame.bytes)) answers.push_back({frame, 1, {}, *reply});
    };
    for (const auto& query : fuzz::FIXED_QUERIES) add(query.frame);
    for (std::uint8_t group : {printer_link::GROUP_ROW_LIST, printer_link::GROUP_ITEM_NAME, printer_link::GROUP_OPTION_TEXT}) {
      for (int number = 0; number < 256; ++number) add({group, number});
    }
    return answers;
  }
};

Bytes PrinterInput(std::uint8_t openResult, const std::vector<fuzz::Answer>& answers) {
  Bytes out{openResult};
  for (const fuzz::Answer& answer : answers) fuzz::AppendAnswer(out, answer);
  return out;
}

Seeds PortReplySeeds(const BuiltIn& builtIn) {
  const Bytes blob = builtIn.Reply(printer_link::QUERY_EDS_BLOB.frame);
  const Bytes words = builtIn.Reply(printer_link::QUERY_STATUS_WORDS.frame);
  return {
      {"builtin_printer", PrinterInput(1, builtIn.Answers())},
      {"length_above_capacity", PrinterInput(1, {{printer_link::QUERY_EDS_BLOB.frame, 1, 600, blob},
                                                 {printer_link::QUERY_STATUS_WORDS.frame, 1, 0xFFFFFFFF, words}})},
      {"length_above_delivered", PrinterInput(1, {{printer_link::QUERY_PRINTER_ID.frame, 1, 16, {1, 0, 0, 0}}})},
      {"port_refused", PrinterInput(0, {{printer_link::QUERY_EDS_BLOB.frame, 1, {}, blob}})},
  };
}

void Write(const std::filesystem::path& root, const std::string& target, const Seeds& seeds) {
  const std::filesystem::path folder = root / target;
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_ROOT\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const BuiltIn builtIn;
  Write(root, "port_reply", PortReplySeeds(builtIn));
  return 0;
}
