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
#include "printerdata/description_blob.h"
#include "settings/settings_file.h"
#include "sim/printer_model.h"
#include "sim/replies.h"
#include "sim/scenario.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

// Holds the simulated printer together with the layout and parameter values derived from it, so
// every reply is computed from one consistent state. The default member initializers run in
// declaration order, so `printer` must stay declared before `layout` and `values`, which read it.
struct BuiltIn {
  BuiltIn() = default;
  // The built-in printer changed by a scenario text.
  explicit BuiltIn(std::string_view scenario) : BuiltIn() {
    // The delegated default constructor already derived `layout` and `values` from the unchanged
    // built-in printer, so both must be recomputed after the scenario edits it, or replies would
    // describe the old printer.
    sim::ApplyScenario(scenario, printer);
    layout = sim::LayOut(printer);
    values = sim::ParameterValues(printer);
  }

  sim::PrinterModel printer = sim::BuiltInPrinter();
  sim::PrinterLayout layout = sim::LayOut(printer);
  std::vector<std::int32_t> values = sim::ParameterValues(printer);

  Bytes Reply(const printer_link::QueryFrame& frame) const {
    // A frame the simulator does not answer comes back as an empty vector, not as an error.
    return sim::BuiltInReply(printer, layout, values, frame.bytes).value_or(Bytes{});
  }

  // Every frame the built-in printer answers, in the order start-up asks.
  std::vector<fuzz::Answer> Answers() const {
    std::vector<fuzz::Answer> answers;
    auto add = [&](printer_link::QueryFrame frame) {
      // Each answer is the frame, result 1, no overriding reported length, and the simulated reply
      // bytes. Frames the simulator leaves unanswered are dropped, so the list holds only replies
      // the built-in printer really gives.
      if (auto reply = sim::BuiltInReply(printer, layout, values, frame.bytes)) answers.push_back({frame, 1, {}, *reply});
    };
    for (const auto& query : fuzz::FIXED_QUERIES) add(query.frame);
    for (std::uint8_t group : {printer_link::GROUP_ROW_LIST, printer_link::GROUP_ITEM_NAME, printer_link::GROUP_OPTION_TEXT}) {
      // Every number from 0 to 255 is tried in each of the three numbered groups (768 frames), and
      // only the answered ones survive `add`.
      for (int number = 0; number < 256; ++number) add({group, number});
    }
    return answers;
  }
};

// Lays out one fuzzed-printer input: a leading byte for what opening the port returns (1 opens, 0
// refuses, as `port_refused` uses it), then each answer encoded by `AppendAnswer` in list order.
Bytes PrinterInput(std::uint8_t openResult, const std::vector<fuzz::Answer>& answers) {
  Bytes out{openResult};
  for (const fuzz::Answer& answer : answers) fuzz::AppendAnswer(out, answer);
  return out;
}

Seeds PortReplySeeds(const BuiltIn& builtIn) {
  const Bytes blob = builtIn.Reply(printer_link::QUERY_EDS_BLOB.frame);
  const Bytes words = builtIn.Reply(printer_link::QUERY_STATUS_WORDS.frame);
  // Seeds for the port's length handling: reported lengths of 600 and 0xFFFFFFFF over real
  // replies, a reported 16 where only 4 bytes are delivered, and a refused open with one answer
  // still queued.
  return {
      {"builtin_printer", PrinterInput(1, builtIn.Answers())},
      {"length_above_capacity", PrinterInput(1, {{printer_link::QUERY_EDS_BLOB.frame, 1, 600, blob},
                                                 {printer_link::QUERY_STATUS_WORDS.frame, 1, 0xFFFFFFFF, words}})},
      {"length_above_delivered", PrinterInput(1, {{printer_link::QUERY_PRINTER_ID.frame, 1, 16, {1, 0, 0, 0}}})},
      {"port_refused", PrinterInput(0, {{printer_link::QUERY_EDS_BLOB.frame, 1, {}, blob}})},
  };
}

// Keeps answers in their original order when their frame's group byte (`bytes[1]`) is listed in
// `groups`, or when the whole frame equals one of the `fixed` queries' frames. With both lists
// empty, nothing is kept.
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
  // Flipping the lowest bit of the first byte changes the blob without changing its length, so the
  // stored check value no longer matches.
  corrupted[0] ^= 0x01;
  // Thirteen bytes that `query_failed` sends whole under result 0. Dropping the last one leaves 12
  // bytes for `digits_not_whole_words`.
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

// The table target reads the description table, the values and both row lists. Its built-in seed
// is those answers taken from the full start-up list.
Seeds ParameterTableSeeds(const BuiltIn& builtIn) {
  const auto tables = Only(builtIn.Answers(), {printer_link::GROUP_ROW_LIST},
                           {printer_link::QUERY_EDS_TABLE, printer_link::QUERY_PNT_PARAMS});
  const auto& eds = printer_link::QUERY_EDS_TABLE.frame;
  const auto& pnt = printer_link::QUERY_PNT_PARAMS.frame;
  // `partial_elements` sends 40 and 7 bytes; the target expects the element count to be the kept
  // size divided by the element size, rounded down. In `row_counts_disagree`, list 0's count byte
  // 4 precedes just two entries, and list 1's count byte 0x81 reads as -127 as a signed byte,
  // under a reported length of 1960.
  return {
      {"builtin_tables", PrinterInput(1, tables)},
      {"lengths_above_capacity", PrinterInput(1, {{eds, 1, 1537, builtIn.Reply(eds)}, {pnt, 1, 513, builtIn.Reply(pnt)}})},
      {"partial_elements", PrinterInput(1, {{eds, 1, {}, Bytes(40, 0x7F)}, {pnt, 1, {}, Bytes(7, 0xFF)}})},
      {"row_counts_disagree", PrinterInput(1, {{printer_link::QUERY_ROW_LIST(0).frame, 1, {}, {0x04, 0x00, 0xFF}},
                                               {printer_link::QUERY_ROW_LIST(1).frame, 1, 1960, {0x81}}})},
  };
}

Seeds TextSeeds(const BuiltIn& builtIn) {
  // Prepends four bytes before the printer input; the second carries `high`. The
  // `number_above_255` seed sets it to 1 with option text number 44.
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

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Prefixes the bytes with their size as two little-endian bytes. For example, 78 bytes become
// {0x4E, 0x00} followed by the data. Sizes above 65535 would lose their high bits.
Bytes Chunk(const Bytes& bytes) {
  Bytes out{static_cast<std::uint8_t>(bytes.size()), static_cast<std::uint8_t>(bytes.size() >> 8)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// Replies, then the identification words and the firmware text.
Seeds StatusWordSeeds(const BuiltIn& builtIn) {
  const Bytes words = builtIn.Reply(printer_link::QUERY_STATUS_WORDS.frame);
  const Bytes id = builtIn.Reply(printer_link::QUERY_PRINTER_ID.frame);
  const Bytes firmware = builtIn.Reply(printer_link::QUERY_FIRMWARE_VERSION.frame);
  // Bytes 8 to 11 form the third little-endian 32-bit word, so 0xFF, 0xFF, 0x01, 0x80 set it to
  // 0x8001FFFF.
  Bytes faults = words;
  faults[8] = 0xFF, faults[9] = 0xFF, faults[10] = 0x01, faults[11] = 0x80;  // every fault bit and bit 31
  const Bytes partial(words.begin(), words.begin() + 78);
  // The leading byte is how many length-prefixed status-word replies follow: 1, or 3 in
  // `empty_then_partial`. `above_capacity` sends the words twice over in one reply.
  return {
      {"builtin_words", Concat({{1}, Chunk(words), id, firmware})},
      {"every_fault", Concat({{1}, Chunk(faults), id, firmware})},
      // An empty reply keeps the count; 77 to 79 bytes take word 19 half from the old store.
      {"empty_then_partial", Concat({{3}, Chunk(words), Chunk({}), Chunk(partial), id, Bytes(600, 'V')})},
      {"above_capacity", Concat({{1}, Chunk(Concat({words, words})), id})},
  };
}

// Records, status words, chip-name base, then whether a chip name follows, and the name.
Seeds TonerSeeds(const BuiltIn& builtIn) {
  const Bytes records = builtIn.Reply(printer_link::QUERY_TONER_CHIPS.frame);
  const Bytes words = builtIn.Reply(printer_link::QUERY_STATUS_WORDS.frame);
  Bytes worn = words;
  // Bytes 60 and 64 start words 15 and 16. Their low halves are the state and the A4 page count
  // that `CartridgeCounters` takes apart.
  worn[60] = 3, worn[61] = 0;    // state 3
  worn[64] = 0xB8, worn[65] = 0x0B;  // 3000 A4 pages
  Bytes broken = records;
  // Inverting the first record byte leaves the record with bytes it was not built with.
  broken[0] ^= 0xFF;
  return {
      {"builtin_named", Concat({records, words, {200, 0, 0, 0}, {1}, {'V', 'T', '-', '2', '1', '0'}})},
      {"builtin_unnamed", Concat({records, words, {0, 0, 0, 0}, {0}})},
      {"worn_and_failing", Concat({broken, worn, {0xFF, 0xFF, 0xFF, 0x7F}, {0}})},
      {"all_zero", Bytes(96 + 80 + 5, 0)},
  };
}

// Flags (parameters read, refresh again, refused the second time), then the printer.
Seeds StatusPageSeeds(const BuiltIn& builtIn) {
  // A refresh asks for the option texts and the four status queries, so only those answers are
  // replayed after the flag byte.
  const auto refresh = Only(builtIn.Answers(), {printer_link::GROUP_OPTION_TEXT},
                            {printer_link::QUERY_STATUS_WORDS, printer_link::QUERY_FIRMWARE_VERSION,
                             printer_link::QUERY_PRINTER_ID, printer_link::QUERY_TONER_CHIPS});
  Bytes worn = builtIn.Reply(printer_link::QUERY_STATUS_WORDS.frame);
  worn[64] = 0xB8, worn[65] = 0x0B;
  // 77 bytes, a partial reply of the worn words. The chip and id answers claim lengths of 4096 and
  // 64 while delivering three bytes and one byte.
  const Bytes partial(worn.begin(), worn.begin() + 77);
  const auto words = printer_link::QUERY_STATUS_WORDS.frame;
  const auto chips = printer_link::QUERY_TONER_CHIPS.frame;
  const auto id = printer_link::QUERY_PRINTER_ID.frame;
  return {
      {"builtin_twice", Concat({{0x03}, PrinterInput(1, refresh)})},
      {"builtin_then_unplugged", Concat({{0x07}, PrinterInput(1, refresh)})},
      {"builtin_then_unplugged_button", Concat({{0x0F}, PrinterInput(1, refresh)})},
      {"never_read", Concat({{0x00}, PrinterInput(1, refresh)})},
      {"worn_short_replies", Concat({{0x01}, PrinterInput(1, {{words, 1, {}, partial},
                                                              {chips, 1, 4096, {0x01, 0x02, 0x03}},
                                                              {id, 1, 64, {0xAB}}})})},
  };
}

// Records that disagree with their values: above the bounds, wider than any list, bounds the
// wrong way round, a default outside them; a parameter named twice and one never described.
constexpr char kDisagreeingTables[] =
    "params.clear = 1\n"
    "param 0 = D | 1 | 7 | 4 | 99\n"
    "param 1 = W | -2147483648 | 2147483647 | 0 | 2147483647\n"
    "param 2 = R | 5 | 1 | 3 | 3\n"
    "param 3 = O | 0 | 2 | 12 | -1 | a / b / c\n"
    "rows = 0 1 2 3 1 9\n";

// Which tables are present, the table, value and row-list replies, then one pick per row.
Seeds SettingsRowSeeds(const BuiltIn& builtIn) {
  // The `present` byte 3 supplies both tables; `values_never_read` passes 1 and drops the values
  // table. Each reply is length-prefixed because the target reads them as separate chunks.
  auto tables = [](const BuiltIn& printer, std::uint8_t present, const Bytes& picks) {
    return Concat({{present}, Chunk(printer.Reply(printer_link::QUERY_EDS_TABLE.frame)),
                   Chunk(printer.Reply(printer_link::QUERY_PNT_PARAMS.frame)),
                   Chunk(printer.Reply(printer_link::QUERY_ROW_LIST(0).frame)),
                   Chunk(printer.Reply(printer_link::QUERY_ROW_LIST(1).frame)), picks});
  };
  const BuiltIn disagreeing(kDisagreeingTables);
  // Six little-endian 32-bit picks, one for each of the six rows the disagreeing scenario lists:
  // 0, 6, -1, 2, 1 and 0x044C (1100).
  const Bytes picks{0, 0, 0, 0, 6, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 0, 0, 0, 0x4C, 0x04, 0, 0};
  return {
      {"builtin_tables", tables(builtIn, 3, picks)},
      {"disagreeing_tables", tables(disagreeing, 3, picks)},
      {"values_never_read", tables(builtIn, 1, picks)},
      {"negative_row_count", Concat({{3}, Chunk(Bytes(24, 0x01)), Chunk(Bytes(8, 0xFF)), Chunk({0x80, 0, 1}), Chunk({0xFF, 1})})},
  };
}

// What the user picks (bit 7: Restore answered No), a pick seed, then the printer.
Seeds SettingsPageSeeds(const BuiltIn& builtIn) {
  auto startUp = [](const BuiltIn& printer) {
    return Only(printer.Answers(), {printer_link::GROUP_ROW_LIST, printer_link::GROUP_ITEM_NAME, printer_link::GROUP_OPTION_TEXT},
                {printer_link::QUERY_EDS_TABLE, printer_link::QUERY_PNT_PARAMS});
  };
  const BuiltIn disagreeing(kDisagreeingTables);
  // The first byte is the pick, with bit 7 meaning Restore was answered No. The next two are the
  // pick seed, low byte first (0x1234 from 0x34, 0x12). `unplugged` gives open result 0.
  return {
      {"builtin_changed", Concat({{0x7F, 0x34, 0x12}, PrinterInput(1, startUp(builtIn))})},
      {"builtin_unchanged_restore_no", Concat({{0x80, 0, 0}, PrinterInput(1, startUp(builtIn))})},
      {"disagreeing_changed", Concat({{0x7F, 0x99, 0x00}, PrinterInput(1, startUp(disagreeing))})},
      {"unplugged", Concat({{0x01, 0, 0}, PrinterInput(0, startUp(builtIn))})},
  };
}

// Settings files for settings_file_fuzz.cpp's small printer: one it takes, one with a value
// beyond a bound, one of another version and one cut short.
Seeds SettingsFileSeeds() {
  // The same blob as the settings-file target's small printer: four bytes, their CRC-16/Modbus
  // stored low byte first, then two zero bytes. As a result, the file's stored and computed checks
  // match that printer's.
  Bytes blob{'b', 'l', 'o', 'b', 0, 0, 0, 0};
  const std::uint16_t crc = printerdata::Crc16Modbus(std::span(blob).first(4));
  blob[4] = static_cast<std::uint8_t>(crc);
  blob[5] = static_cast<std::uint8_t>(crc >> 8);
  const printerdata::BlobCheck check = printerdata::CheckEdsBlob(blob);
  const std::vector<printerdata::EdsRecord> table{{7, 1, 4}, {1, 0, 0}, {4, 0, 0}};
  settings::SettingsFile file{1, "printer-status 1.0.0.1", "2026-12-12T20:00:00Z", "V1.08", 35, check.stored,
                              check.computed, 3, settings::ParameterTableDigest(table),
                              {{0, "浓度", 6, 6, "6", 1, 7, 4}, {1, "省墨", -1, 0, "关闭", 0, 1, 0}}};
  const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
  const std::string takes = settings::WriteSettingsFile(file);
  // Parameter 0's record is {7, 1, 4}, upper bound first, so 8 lies above it.
  file.entries[0].value = 8;
  const std::string beyond = settings::WriteSettingsFile(file);
  std::string version = takes;
  // Replaces exactly 18 characters, the length of `"formatVersion": 1`. If the writer did not
  // produce that exact spelling, `find` returns npos and `replace` throws `std::out_of_range`.
  version.replace(version.find("\"formatVersion\": 1"), 18, "\"formatVersion\": 2");
  return {
      {"takes", bytes(takes)},
      {"beyond_bound", bytes(beyond)},
      {"version_2", bytes(version)},
      {"cut_short", bytes(takes.substr(0, takes.size() / 2))},
  };
}

void Write(const std::filesystem::path& root, const std::string& target, const Seeds& seeds) {
  const std::filesystem::path folder = root / target;
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : seeds) {
    // Binary mode writes the bytes unchanged. A seed whose name already exists in the folder is
    // overwritten.
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_ROOT\n", argv[0]);
    // Exit code 2 signals a wrong argument count before anything is written.
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // One unmodified printer feeds every target's seeds except the settings file's, which needs no
  // printer, and the two scenario copies built inside the settings generators.
  const BuiltIn builtIn;
  Write(root, "port_reply", PortReplySeeds(builtIn));
  Write(root, "eds_blob", EdsBlobSeeds(builtIn));
  Write(root, "parameter_tables", ParameterTableSeeds(builtIn));
  Write(root, "texts", TextSeeds(builtIn));
  Write(root, "status_words", StatusWordSeeds(builtIn));
  Write(root, "toner", TonerSeeds(builtIn));
  Write(root, "status_page", StatusPageSeeds(builtIn));
  Write(root, "settings_rows", SettingsRowSeeds(builtIn));
  Write(root, "settings_page", SettingsPageSeeds(builtIn));
  Write(root, "settings_file", SettingsFileSeeds());
  return 0;
}
