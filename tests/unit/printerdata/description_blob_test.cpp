/*
 * Covers the description blob. CheckEdsBlob splits the blob into data and a trailing four-byte
 * little-endian check value, then compares that value with the Modbus CRC-16 of the data.
 * ReadEdsBlob queries the blob into a 512-byte buffer, stores it in the PrinterCache and hands it
 * to the writer. A failed check only adds two messages, but a reported length under 4 or over 512
 * stores and writes nothing, and so does a failed port. ReadEdsBlob returns the query result, the
 * open result when the port refused, or 0.
 */
#include "printerdata/description_blob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_port_library.h"
#include "tests/support/check_vectors.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/text.h"

namespace printerdata {
namespace {

using testing_support::Bytes;
using testing_support::FakePrinter;
using testing_support::FakeReply;
using testing_support::RecordingPrompts;
using testing_support::Utf8;

// The nine ASCII digits, whose Modbus CRC-16 is the standard check value 0x4B37.
Bytes Digits() { return {'1', '2', '3', '4', '5', '6', '7', '8', '9'}; }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Crc16ModbusTest, KnownAnswers) {
  for (const testing_support::CheckVector& v : testing_support::MODBUS_VECTORS) {
    EXPECT_EQ(Crc16Modbus(testing_support::Ascii(v.bytes)), v.value) << testing_support::Hex(testing_support::Ascii(v.bytes));
  }
}

struct CheckCase {
  const char* name;
  Bytes blob;
  BlobCheck expected;
};

// Lets gtest name a case by its name instead of dumping its bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class CheckEdsBlobTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckEdsBlobTest, ComputesStoresAndCompares) { EXPECT_EQ(CheckEdsBlob(GetParam().blob), GetParam().expected); }

// Each expectation is {computed CRC, stored value, passed}. Empty data leaves the CRC at its
// initial 0xFFFF, and the bytes 37 4B read little-endian give 0x4B37. A blob under four bytes
// yields zeros and fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckEdsBlobTest,
    ::testing::Values(
        CheckCase{"EmptyDataPassesOnlyWithFFFF", {0xFF, 0xFF, 0x00, 0x00}, {0xFFFF, 0xFFFF, true}},
        CheckCase{"EmptyDataOtherwiseFails", {0x01, 0x02, 0x03, 0x04}, {0xFFFF, 0x04030201, false}},
        CheckCase{"DigitsWithTheirCheckValue", Concat(Digits(), {0x37, 0x4B, 0x00, 0x00}), {0x4B37, 0x4B37, true}},
        CheckCase{"DigitsWithTheCheckValueSwapped", Concat(Digits(), {0x4B, 0x37, 0x00, 0x00}), {0x4B37, 0x374B, false}},
        CheckCase{"HighHalfNotZero", Concat(Digits(), {0x37, 0x4B, 0x01, 0x00}), {0x4B37, 0x00014B37, false}},
        // Nine bytes: the check value is still the last four, not the word at offset 4.
        CheckCase{"NotWholeWords", {'1', '2', '3', '4', '5', 0x71, 0xA4, 0, 0}, {0xA471, 0xA471, true}},
        CheckCase{"TooShortForACheckValue", {0x01, 0x02}, {0, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadEdsBlobTest : public ::testing::Test {
 protected:
  FakePrinter printer;
  RecordingPrompts prompts;
  printer_link::PortLibrary port{printer.Loader(), prompts};
  PrinterCache cache;
  std::vector<Bytes> written;

  std::uint8_t Read() {
    // The writer copies each blob it is handed, so tests can count writes and compare their
    // contents.
    return ReadEdsBlob(port, cache, [this](std::span<const std::uint8_t> blob) { written.emplace_back(blob.begin(), blob.end()); });
  }
  void Answer(Bytes bytes, std::optional<std::uint32_t> length = std::nullopt, std::uint8_t result = 1) {
    printer.Answer(printer_link::QUERY_EDS_BLOB, std::move(bytes), length, result);
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& text : prompts.texts) texts.push_back(Utf8(text));
    return texts;
  }
};

TEST_F(ReadEdsBlobTest, GoodBlobIsStoredWrittenAndReturnsTheQueryResult) {
  // The digits and three zeros keep the blob whole words; 0x3E87 is their CRC.
  const Bytes good = Concat(Digits(), {0x00, 0x00, 0x00, 0x87, 0x3E, 0x00, 0x00});
  Answer(good);
  EXPECT_EQ(Read(), 1);
  EXPECT_EQ(cache.edsBlob, good);
  EXPECT_EQ(written, std::vector<Bytes>{good});
  EXPECT_TRUE(prompts.texts.empty());
  // calls[1] is the blob query, sent with a 512-byte buffer.
  EXPECT_EQ(printer.calls.at(1).capacity, 512);
  // Matched loads and releases show that the read leaves no library loaded.
  EXPECT_EQ(printer.loads, printer.releases);
}

TEST_F(ReadEdsBlobTest, FailedCheckShowsBothMessagesInOrderYetKeepsAndWritesTheBlob) {
  const Bytes blob = Concat(Digits(), {0x00, 0x00, 0x00, 0x4B, 0x37, 0x00, 0x00});
  Answer(blob);
  EXPECT_EQ(Read(), 1);
  // The stored bytes 4B 37 read as 0x374B, against the 0x3E87 computed over the twelve data bytes;
  // the diagnostic prints both in lowercase hex.
  EXPECT_EQ(prompts.Told(), (std::vector<std::string>{"DescriptionDiagnostic eds data bad!",
                                                       "DescriptionDiagnostic cr:0x3e87 0x374b"}));
  EXPECT_EQ(cache.edsBlob, blob);
  EXPECT_EQ(written.size(), 1u);
}

TEST_F(ReadEdsBlobTest, FourByteBlobReportsTheEmptyCrc) {
  Answer({0x01, 0x00, 0x00, 0x00});
  EXPECT_EQ(Read(), 1);
  // The data part is empty, so the CRC is 0xffff, and the stored word 01 00 00 00 prints as 0x1
  // without padding.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"eds data bad!", "cr:0xffff 0x1"}));
}

TEST_F(ReadEdsBlobTest, LengthLimits) {
  const struct {
    std::uint32_t length;
    std::uint8_t result;
    std::vector<std::string> messages;
    bool stored;
  } cases[] = {
      {0, 0, {}, false},
      {3, 0, {}, false},
      {513, 0, {"eds size:513 too big than 512!"}, false},
      {0xFFFFFFFF, 0, {"eds size:-1 too big than 512!"}, false},
      {512, 1, {"eds data bad!"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    FakePrinter fresh;
    RecordingPrompts freshPrompts;
    printer_link::PortLibrary freshPort{fresh.Loader(), freshPrompts};
    PrinterCache freshCache;
    // Each case gets a fresh fixture. The fake returns up to 600 bytes but reports c.length, and
    // frame 17 00 03 must be what ReadEdsBlob sends for the stored case to pass.
    fresh.replies[{0x17, 0x00, 0x03}] = FakeReply{Bytes(std::min<std::uint32_t>(c.length, 600), 0xAB), c.length};
    int writes = 0;
    EXPECT_EQ(ReadEdsBlob(freshPort, freshCache, [&](auto) { ++writes; }), c.result);
    EXPECT_EQ(freshCache.edsBlob.has_value(), c.stored);
    if (c.stored) {
      EXPECT_EQ(freshCache.edsBlob->size(), c.length);
    }
    EXPECT_EQ(writes, c.stored ? 1 : 0);
    std::vector<std::string> texts;
    for (const auto& text : freshPrompts.texts) texts.push_back(Utf8(text));
    if (c.messages.empty()) {
      EXPECT_TRUE(texts.empty());
    } else {
      // Only the first message is compared, since the 512 case also prints a cr: line. 0xFFFFFFFF
      // prints as -1 because the size is shown signed.
      EXPECT_EQ(texts.front(), c.messages.front());
    }
  }
}

TEST_F(ReadEdsBlobTest, QueryResultOtherThanOneStillStoresButStopsStartUp) {
  Answer({0xFF, 0xFF, 0x00, 0x00}, std::nullopt, 2);
  // A result of 2 goes back to the caller after the blob has been stored and written.
  EXPECT_EQ(Read(), 2);
  EXPECT_TRUE(cache.edsBlob.has_value());
  EXPECT_EQ(written.size(), 1u);
}

TEST_F(ReadEdsBlobTest, PortFailures) {
  printer.openResult = 2;
  EXPECT_EQ(Read(), 2);  // the open result comes back as it was
  printer.openResult = 0;
  EXPECT_EQ(Read(), 0);
  EXPECT_TRUE(prompts.texts.empty());
  printer.present = false;
  // Without the library the result is 0, and the only message is the missing-file text.
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{Utf8(printer_link::MissingLibraryMessage())});
  EXPECT_FALSE(cache.edsBlob.has_value());
  EXPECT_TRUE(written.empty());
}

TEST_F(ReadEdsBlobTest, NoWriterWritesNothingButStillReads) {
  Answer({0xFF, 0xFF, 0x00, 0x00});
  // A null writer is allowed: the blob is still stored, just not written anywhere.
  EXPECT_EQ(ReadEdsBlob(port, cache, nullptr), 1);
  EXPECT_TRUE(cache.edsBlob.has_value());
}

}  // namespace
}  // namespace printerdata
