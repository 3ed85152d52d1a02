/*
 * Checks how the parameter tables are read into PrinterCache. The EDS table comes from frame 17 00
 * 01 as 12-byte records of three little-endian int32 values, in a 1536-byte buffer. The parameter
 * values come from 17 00 02 as int32 values, in 512 bytes. The two row lists come from 17 02 00
 * and 17 02 01, in 1960 bytes each. A table or values reply reporting more than its capacity is
 * refused with a message. An empty reply makes an empty but present table, and a refused or
 * missing port leaves the tables absent.
 */
#include "printerdata/parameter_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_port_library.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/text.h"

namespace printerdata {
namespace {

using testing_support::Bytes;
using testing_support::FakePrinter;
using testing_support::FakeReply;
using testing_support::RecordingPrompts;
using testing_support::Utf8;

// Packs each value as four little-endian bytes, the layout the tables are read in.
Bytes Le32(std::initializer_list<std::int32_t> values) {
  Bytes bytes;
  for (std::int32_t v : values) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
  }
  return bytes;
}

class TablesTest : public ::testing::Test {
 protected:
  FakePrinter printer;
  RecordingPrompts prompts;
  printer_link::PortLibrary port{printer.Loader(), prompts};
  PrinterCache cache;

  void Answer(Bytes frame, Bytes bytes, std::optional<std::uint32_t> length = std::nullopt) {
    printer.replies[frame] = FakeReply{std::move(bytes), length};
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& text : prompts.texts) texts.push_back(Utf8(text));
    return texts;
  }
};

TEST_F(TablesTest, EdsTableRecordsInReplyOrderAndPartialRecordDropped) {
  Bytes reply = Le32({5, 0, 2, 7, -3, -1, 1, 1, 1});
  reply.insert(reply.end(), {9, 9, 9, 9});  // 40 bytes: the last four are no record
  Answer({0x17, 0x00, 0x01}, reply);
  ReadEdsTable(port, cache);
  ASSERT_TRUE(cache.edsTable);
  EXPECT_EQ(*cache.edsTable, (std::vector<EdsRecord>{{5, 0, 2}, {7, -3, -1}, {1, 1, 1}}));
  EXPECT_EQ(printer.calls.at(1).capacity, 1536);
  ASSERT_NE(cache.EdsRecordAt(2), nullptr);
  // EdsRecordAt returns null past the last record, which here is index 3.
  EXPECT_EQ(cache.EdsRecordAt(3), nullptr);
}

TEST_F(TablesTest, FullSizeRepliesAreAccepted) {
  Answer({0x17, 0x00, 0x01}, Bytes(1536, 0));
  Answer({0x17, 0x00, 0x02}, Bytes(512, 0xFF));
  ReadEdsTable(port, cache);
  ReadPntParams(port, cache);
  // 1536 / 12 gives 128 records and 512 / 4 gives 128 values; a reply exactly at capacity is
  // accepted, and FF FF FF FF reads as -1.
  EXPECT_EQ(cache.edsTable->size(), 128u);
  EXPECT_EQ(cache.pntParams, std::vector<std::int32_t>(128, -1));
  EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(TablesTest, OverlongRepliesAreRefusedWithTheirMessages) {
  Answer({0x17, 0x00, 0x01}, Bytes(1536, 0), 1537);
  Answer({0x17, 0x00, 0x02}, Bytes(512, 0), 513);
  ReadEdsTable(port, cache);
  ReadPntParams(port, cache);
  // Each reader shows its own message text, carrying the reported length.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Error too big! EDS_LMT_SIZE:1537", "pnt size:513 too big than sz:512"}));
  EXPECT_FALSE(cache.edsTable);
  EXPECT_FALSE(cache.pntParams);
  // An absent table makes every lookup null.
  EXPECT_EQ(cache.PntParamAt(0), nullptr);
}

TEST_F(TablesTest, EmptyReplyMakesAPresentEmptyTable) {
  Answer({0x17, 0x00, 0x02}, {});
  ReadPntParams(port, cache);
  ASSERT_TRUE(cache.pntParams);
  EXPECT_TRUE(cache.pntParams->empty());
  // Present but empty: the table exists, yet index 0 still finds nothing.
  EXPECT_EQ(cache.PntParamAt(0), nullptr);
}

TEST_F(TablesTest, NoLibraryOrNoPortLeavesTheTablesAbsent) {
  Answer({0x17, 0x00, 0x01}, Le32({1, 0, 0}));
  printer.openResult = 0;
  ReadEdsTable(port, cache);
  EXPECT_TRUE(prompts.texts.empty());
  printer.present = false;
  ReadPntParams(port, cache);
  // The refused open (0) shows nothing; only the missing library produces a message.
  EXPECT_EQ(Messages(), std::vector<std::string>{Utf8(printer_link::MissingLibraryMessage())});
  EXPECT_FALSE(cache.edsTable);
  EXPECT_FALSE(cache.pntParams);
}

TEST(RowListTest, CountAndEntriesAreSignExtended) {
  const struct {
    int k;
    Bytes reply;
    std::int32_t rowCount;
    std::vector<std::int32_t> entries;
  } cases[] = {
      {0, {0x03, 0x05, 0x06, 0x07}, 3, {5, 6, 7}},
      {1, {0x00}, 0, {}},
      {1, {0x81, 0xFF, 0x7F}, -127, {-1, 127}},
      {0, {}, 0, {}},  // no count byte at all: no rows
  };
  for (const auto& c : cases) {
    RowLists lists;
    // The first byte is a signed count, and every later byte is sign-extended into list k (0 for
    // edsIndex, 1 for optionBase), so 0x81 gives -127 and 0xFF gives -1.
    ApplyRowListReply(lists, c.k, c.reply);
    EXPECT_EQ(lists.rowCount, c.rowCount);
    EXPECT_EQ(c.k == 0 ? lists.edsIndex : lists.optionBase, c.entries);
    // The other list is left untouched.
    EXPECT_TRUE((c.k == 0 ? lists.optionBase : lists.edsIndex).empty());
  }
}

TEST_F(TablesTest, RowListsTakeTheCountFromTheLaterReplyAndStartWithTheReadCommand) {
  Answer({0x17, 0x02, 0x00}, {0x04, 1, 2, 3, 4});
  Answer({0x17, 0x02, 0x01}, {0x03, 0xFF, 5, 9});
  StartParamRead(port);
  ReadRowList(port, cache, 0);
  ReadRowList(port, cache, 1);
  // List 0 reported 4 but list 1 reported 3, and the later read sets the count.
  EXPECT_EQ(cache.rowLists.rowCount, 3);
  EXPECT_EQ(cache.rowLists.edsIndex, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(cache.rowLists.optionBase, (std::vector<std::int32_t>{-1, 5, 9}));
  EXPECT_EQ(cache.rowLists.OptionBaseAt(3), std::nullopt);
  // calls[1] is StartParamRead's eight-byte command, and calls[3] is list 0's query after its own
  // open.
  EXPECT_EQ(printer.calls.at(1).data, (Bytes{0x18, 0x00, 0x03, 0x03, 0x04, 0x05, 0x06, 0x07}));
  EXPECT_EQ(printer.calls.at(3).capacity, 1960);
}

TEST_F(TablesTest, RowListReportedBeyondItsCapacityUsesOnlyTheBuffer) {
  Bytes reply(1960, 0x01);
  reply[0] = 0x05;
  Answer({0x17, 0x02, 0x00}, reply, 0xFFFFFFFF);
  ReadRowList(port, cache, 0);
  // The fake reports 0xFFFFFFFF, so only the 1960 buffer bytes are used: one for the count and
  // 1959 entries.
  EXPECT_EQ(cache.rowLists.rowCount, 5);
  EXPECT_EQ(cache.rowLists.edsIndex.size(), 1959u);
}

TEST(PrinterCacheTest, TeardownReleasesEachOwnersTables) {
  PrinterCache cache;
  cache.edsBlob = Bytes{1, 2, 3, 4};
  cache.edsTable = std::vector<EdsRecord>{{1, 0, 0}};
  cache.pntParams = std::vector<std::int32_t>{1};
  cache.statusWords = StatusWordStore{};
  cache.rowLists = {2, {1, 2}, {3, 4}};
  // ReleaseRowLists empties only the row lists. The parameter values stay until
  // ReleaseMainWindowTables, which clears the blob, the EDS table, the values and the status
  // words.
  cache.ReleaseRowLists();
  EXPECT_TRUE(cache.rowLists.edsIndex.empty() && cache.rowLists.optionBase.empty());
  EXPECT_TRUE(cache.pntParams);
  cache.ReleaseMainWindowTables();
  EXPECT_FALSE(cache.edsBlob || cache.edsTable || cache.pntParams || cache.statusWords);
}

}  // namespace
}  // namespace printerdata
