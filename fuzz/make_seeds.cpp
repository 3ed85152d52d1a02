// Writes the seed corpora: the simulated printer's built-in replies, laid out as each fuzz
// target reads its input, plus a few replies that a broken library could give.
// Usage: fuzz_seeds CORPUS_ROOT  (writes CORPUS_ROOT/<target>/<seed>)
#include <algorithm>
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

std::vector<fuzz::Answer> Only(const std::vector<fuzz::Answer>& answers, std::initializer_list<std::uint8_t> groups,
                               std::initializer_list<printer_link::QueryRequest> fixed = {}) {
  std::vector<fuzz::Answer> kept;
  for (const fuzz::Answer& answer : answers) {
    const std::uint8_t group = answer.frame.bytes[1];
    const bool wanted = std::find(groups.begin(), groups.end(), group) != groups.end() ||
                        std::any_of(fixed.begin(), fixed.end(), [&](const auto& q) { return q.frame == answer.frame; });
    if (wanted) kept.push_back(answer);
  }
  return kept;
}

Seeds EdsBlobSeeds(const BuiltIn& builtIn) {
  const auto& blob = printer_link::QUERY_EDS_BLOB.frame;
  Bytes corrupted = builtIn.Reply(blob);
  corrupted[0] ^= 0x01;
  const Bytes digits{'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x37, 0x4B, 0x00, 0x00};
  return {
      {"builtin_blob", PrinterInput(1, {{blob, 1, {}, builtIn.Reply(blob)}})},
      {"check_fails", PrinterInput(1, {{blob, 1, {}, corrupted}})},
      {"digits_not_whole_words", PrinterInput(1, {{blob, 1, {}, Bytes(digits.begin(), digits.end() - 1)}})},
      {"length_above_capacity", PrinterInput(1, {{blob, 1, 513, builtIn.Reply(blob)}})},
      {"reply_too_short", PrinterInput(1, {{blob, 1, {}, {0xFF, 0xFF, 0x00}}})},
      {"query_failed", PrinterInput(1, {{blob, 0, {}, digits}})},
  };
}

Seeds ParameterTableSeeds(const BuiltIn& builtIn) {
  const auto tables = Only(builtIn.Answers(), {printer_link::GROUP_ROW_LIST},
                           {printer_link::QUERY_EDS_TABLE, printer_link::QUERY_PNT_PARAMS});
  const auto& eds = printer_link::QUERY_EDS_TABLE.frame;
  const auto& pnt = printer_link::QUERY_PNT_PARAMS.frame;
  return {
      {"builtin_tables", PrinterInput(1, tables)},
      {"lengths_above_capacity", PrinterInput(1, {{eds, 1, 1537, builtIn.Reply(eds)}, {pnt, 1, 513, builtIn.Reply(pnt)}})},
      {"partial_elements", PrinterInput(1, {{eds, 1, {}, Bytes(40, 0x7F)}, {pnt, 1, {}, Bytes(7, 0xFF)}})},
      {"row_counts_disagree", PrinterInput(1, {{printer_link::QUERY_ROW_LIST(0).frame, 1, {}, {0x04, 0x00, 0xFF}},
                                               {printer_link::QUERY_ROW_LIST(1).frame, 1, 1960, {0x81}}})},
  };
}

Seeds TextSeeds(const BuiltIn& builtIn) {
  auto withHighBits = [](std::uint8_t high, Bytes printer) {
    printer.insert(printer.begin(), {0x00, high, 0x00, 0x00});
    return printer;
  };
  const auto texts = Only(builtIn.Answers(), {printer_link::GROUP_OPTION_TEXT, printer_link::GROUP_ITEM_NAME});
  return {
      {"builtin_texts", withHighBits(0, PrinterInput(1, texts))},
      {"number_above_255", withHighBits(1, PrinterInput(1, {{printer_link::QUERY_OPTION_TEXT(44).frame, 1, {}, {0x41, 0x42, 0x43}}}))},
      {"unterminated_and_broken_gbk", withHighBits(0, PrinterInput(1, {{printer_link::QUERY_ITEM_NAME(0).frame, 1, {}, {0xC4, 0xFA, 0x81}},
                                                                       {printer_link::QUERY_OPTION_TEXT(1).frame, 1, 600, {0x41, 0x00, 0x42}}}))},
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
  Write(root, "eds_blob", EdsBlobSeeds(builtIn));
  Write(root, "parameter_tables", ParameterTableSeeds(builtIn));
  Write(root, "texts", TextSeeds(builtIn));
  return 0;
}
