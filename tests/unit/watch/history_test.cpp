#include "watch/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace watch {
namespace {

HistoryEntry Entry(int i) {
  return {FormatTime(2026, 12, 12, 20, i / 60 % 60, i % 60), KIND_NOTICE, "fault", "打印机故障",
          "激光机上盖开启，请关闭！" + std::to_string(i) + " \"引号\"\n第二行", i % 2 == 0};
}

TEST(HistoryTest, ReadsBackWhatItWrites) {
  std::vector<HistoryEntry> entries{Entry(1), Entry(2), {"2026-12-12 20:00:00", KIND_STATE, "normal", "", "打印机正常", true}};
  const std::string text = HistoryFileText(entries);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
  const LoadedHistory loaded = ParseHistory(text);
  EXPECT_FALSE(loaded.damaged);
  EXPECT_FALSE(loaded.lastLineCut);
  EXPECT_EQ(loaded.entries, entries);
}

TEST(HistoryTest, ALastLineCutShortIsLeftOutAndTheRestKept) {
  const std::vector<HistoryEntry> entries{Entry(1), Entry(2), Entry(3)};
  const std::string text = HistoryFileText(entries);
  const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
  // Cut anywhere inside the last line, even just before its line break.
  for (std::size_t cut = lastStart + 1; cut < text.size(); ++cut) {
    const LoadedHistory loaded = ParseHistory(std::string_view(text).substr(0, cut));
    ASSERT_FALSE(loaded.damaged) << cut;
    // The whole object without its line break is still a whole entry.
    const bool whole = cut == text.size() - 1;
    EXPECT_EQ(loaded.lastLineCut, !whole) << cut;
    EXPECT_EQ(loaded.entries.size(), whole ? 3u : 2u) << cut;
    EXPECT_EQ(loaded.entries[1], entries[1]);
  }
  // CRLF line ends and blank lines, as an editor may leave them, are fine.
  std::string crlf;
  for (const HistoryEntry& entry : entries) {
    std::string line = HistoryLine(entry);
    line.insert(line.size() - 1, "\r");
    crlf += line + "\r\n";
  }
  EXPECT_EQ(ParseHistory(crlf).entries, entries);
  EXPECT_TRUE(ParseHistory("").entries.empty());
}

TEST(HistoryTest, DamageElsewhereMakesTheFileUnusable) {
  const std::string good = HistoryLine(Entry(1));
  const std::string bad[] = {
      good + "garbage\n" + good,
      std::string("\0\0\0\n", 4) + good,  // what a crash in the middle of a write can leave
      good + R"({"time":"t","kind":"state","state":"normal","text":"x"})" "\n",  // no "shown"
      good + R"({"time":"t","kind":"other","state":"normal","text":"x","shown":true})" "\n",
      good + R"({"time":1,"kind":"state","state":"normal","text":"x","shown":true})" "\n",
      // A cut line followed by more lines was not the last write: something else broke it.
      good.substr(0, 20) + "\n" + good,
  };
  for (const std::string& text : bad) {
    const LoadedHistory loaded = ParseHistory(text);
    EXPECT_TRUE(loaded.damaged) << text;
    EXPECT_TRUE(loaded.entries.empty()) << text;
  }
}

TEST(HistoryTest, KeepsTheNewestWithinTheLimit) {
  std::vector<HistoryEntry> entries;
  for (int i = 0; i < 350; ++i) AddToHistory(entries, {Entry(i)});
  ASSERT_EQ(entries.size(), HISTORY_LIMIT);
  EXPECT_EQ(entries.front(), Entry(50));
  EXPECT_EQ(entries.back(), Entry(349));
  AddToHistory(entries, {Entry(350), Entry(351)});
  EXPECT_EQ(entries.front(), Entry(52));

  // A longer file, written by hand or by an older build, is cut to the limit on reading.
  std::string text;
  for (int i = 0; i < 310; ++i) text += HistoryLine(Entry(i));
  const LoadedHistory loaded = ParseHistory(text);
  ASSERT_EQ(loaded.entries.size(), HISTORY_LIMIT);
  EXPECT_EQ(loaded.entries.front(), Entry(10));
}

TEST(HistoryTest, APollAddsItsChangeThenItsNotices) {
  PollOutcome outcome;
  outcome.shown = {IconState::Fault, u"缺少硒鼓！"};
  outcome.changed = true;
  outcome.notices = {{NoticeKind::Fault, u"打印机故障", u"缺少硒鼓！", false}};
  const std::vector<HistoryEntry> expected{
      {"t", KIND_STATE, "fault", "", "缺少硒鼓！", true},
      {"t", KIND_NOTICE, "fault", "打印机故障", "缺少硒鼓！", false},
  };
  EXPECT_EQ(EntriesFor(outcome, "t"), expected);
  outcome.changed = false;
  outcome.notices.clear();
  EXPECT_TRUE(EntriesFor(outcome, "t").empty());
  EXPECT_EQ(FormatTime(2026, 1, 2, 3, 4, 5), "2026-01-02 03:04:05");
  EXPECT_EQ(HistoryRow(expected[1]), u"t  提醒(未弹出)  打印机故障: 缺少硒鼓！");
  EXPECT_EQ(HistoryRow({"t", KIND_STATE, "fault", "", "卡纸\n0,0", true}), u"t  状态  卡纸 0,0");
}

}  // namespace
}  // namespace watch
