/*
 * Tests how the tray watcher turns a printer reading into an icon state and tooltip, how FitText
 * shortens text, and AlertLogic's rules for when a notice is shown, only recorded or held back.
 * The helpers build status replies through testing_support with chosen fault, toner-state and page
 * words, or cut them short, and wrap them in Readings with a port state. RunPolls drives one
 * AlertLogic through scripted steps on a simulated clock, applying any pause, resume or mute
 * before each Apply. It returns one text listing every mismatched poll, so a scenario reports all
 * its wrong polls at once.
 */
#include "watch/watch_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/status_printer.h"

namespace watch {
namespace {

using printer_link::PortState;
using testing_support::Bytes;

constexpr std::uint32_t RATED = 3000u << 16;  // word 15: state 0, rated for 3000 pages
constexpr std::uint32_t HALF_USED = 1500;     // word 16: 1500 A4 pages printed
constexpr std::uint32_t WORN = 3000;          // word 16: the rated life reached
// These are fault bits of the word at offset 4*2; the cases combine them with | to raise two
// faults in one reply.
constexpr std::uint32_t JAM = 0x2;
constexpr std::uint32_t COVER = 0x10;

// The fault word and the value 27 are written after StatusReply has built the reply, so they
// replace whatever it put at those two offsets.
Bytes Reply(std::uint32_t faults, std::uint32_t word16 = HALF_USED, std::uint32_t word15 = RATED) {
  Bytes reply = testing_support::StatusReply(0x6000, word15, word16, 200);
  testing_support::PutWord(reply, 4 * 2, faults);
  testing_support::PutWord(reply, 4 * 8, 27);  // the laser word the cover's message shows
  return reply;
}
Reading Read(std::uint32_t faults, std::uint32_t word16 = HALF_USED, std::uint32_t word15 = RATED) {
  return ReadingFromReply(PortState::Open, Reply(faults, word16, word15));
}
// The first `length` bytes of a reply, as a printer that stops short sends them.
Reading Short(std::uint32_t faults, std::size_t length) {
  const Bytes reply = Reply(faults);
  // length must not exceed the reply's size, because the iterator arithmetic here is not checked.
  return ReadingFromReply(PortState::Open, Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(length)));
}
// A refused port with no bytes, the not-connected case whatever a reply would have held.
Reading Unplugged() { return ReadingFromReply(PortState::Refused, {}); }

TEST(WatchStateTest, TheIconShowsWhatTheWordsSay) {
  // The library-missing row pairs a Missing port with a cover-fault reply. The short row stops at
  // 11 bytes, one short of the 12 needed to reach the fault word at offset 8. Both must read as
  // not connected, never as a fault.
  const struct {
    const char* name;
    Reading reading;
    IconState state;
    std::u16string tooltip;
  } cases[] = {
      {"healthy", Read(0), IconState::Normal, TOOLTIP_NORMAL},
      {"port refused", Unplugged(), IconState::NotConnected, TOOLTIP_NOT_CONNECTED},
      {"library missing", ReadingFromReply(PortState::Missing, Reply(COVER)), IconState::NotConnected,
       TOOLTIP_NOT_CONNECTED},
      {"open but no reply", ReadingFromReply(PortState::Open, {}), IconState::NotConnected, TOOLTIP_NOT_CONNECTED},
      {"reply short of the fault word", Short(COVER, 11),
       IconState::NotConnected, TOOLTIP_NOT_CONNECTED},
      {"cover open: its message, on one line", Read(COVER), IconState::Fault, u"激光机上盖开启，请关闭！27"},
      {"two faults: the first in the report's order", Read(COVER | JAM), IconState::Fault,
       u"打印机内部卡纸，或者纸张大小与打印机驱动设置不一致. 0,0,0,0"},
      {"a bit with no message", Read(0x4000), IconState::Fault, u"status:0x4000"},
      {"a fault outranks a worn cartridge", Read(COVER, WORN), IconState::Fault, u"激光机上盖开启，请关闭！27"},
      {"rated life reached", Read(0, WORN), IconState::Warning, TOOLTIP_LIFE},
      {"cartridge state reports a problem", Read(0, HALF_USED, RATED | 2), IconState::Warning, u"0x2:检测不到硒鼓芯片!"},
      // Words 15 and 16 read as 0 when the reply stops short of them; 0 of 0 pages is no warning.
      {"reply short of the toner words", Short(0, 12),
       IconState::Normal, TOOLTIP_NORMAL},
  };
  // Every tooltip must also fit within TOOLTIP_MAX, the long fault messages included.
  for (const auto& c : cases) {
    const StateShown shown = StateFromReading(c.reading);
    EXPECT_EQ(shown.state, c.state) << c.name;
    EXPECT_EQ(shown.tooltip, c.tooltip) << c.name;
    EXPECT_LE(shown.tooltip.size(), TOOLTIP_MAX) << c.name;
  }
}

// With room for 3 units, the pair after "ab" would be split, so the lone high surrogate is dropped
// and "ab" is kept. With room for 4, the whole pair fits.
TEST(WatchStateTest, FitTextKeepsSurrogatePairsWhole) {
  EXPECT_EQ(FitText(u"abc", 3), u"abc");
  EXPECT_EQ(FitText(u"abcd", 3), u"abc");
  EXPECT_EQ(FitText(u"ab\xD83D\xDE00", 3), u"ab");
  EXPECT_EQ(FitText(u"ab\xD83D\xDE00", 4), u"ab\xD83D\xDE00");
}

// One poll of a scenario: what the printer says, what the person did just before, and the
// notices expected (F: a fault notice, L: the life notice; lower case: recorded, not shown).
struct Step {
  Reading reading;
  const char* notices;
  // The action is applied before that poll's Apply, so a pause or mute already governs the same
  // poll.
  enum { None, Pause, Resume, Mute, Unmute } action = None;
  std::int64_t at = -1;  // seconds; -1: 30 s after the previous poll
};

std::string RunPolls(AlertLogic& logic, const std::vector<Step>& steps, std::vector<PollOutcome>* outcomes = nullptr) {
  std::string failures;
  std::int64_t now = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    // An explicit time sets the clock absolutely, and a following step without one counts 30 s on
    // from it.
    now = step.at >= 0 ? step.at : now + 30;
    if (step.action == Step::Pause) logic.PauseForAnHour(now);
    if (step.action == Step::Resume) logic.Resume();
    if (step.action == Step::Mute) logic.SetMuted(true);
    if (step.action == Step::Unmute) logic.SetMuted(false);
    const PollOutcome outcome = logic.Apply(step.reading, now);
    std::string seen;
    for (const Notice& notice : outcome.notices) {
      const char letter = notice.kind == NoticeKind::Fault ? 'F' : 'L';
      // Shifting by the offset from 'A' turns F into f and L into l, which mark a notice that was
      // recorded but not shown.
      seen += notice.show ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    if (seen != step.notices) {
      failures += "poll " + std::to_string(i + 1) + ": expected \"" + step.notices + "\", got \"" + seen + "\"\n";
    }
    if (outcomes) outcomes->push_back(outcome);
  }
  return failures;
}

// A fault is announced only at its second sighting in a row, while the rated life is announced at
// the poll it is reached. In the pause rows the pause starts at 0: a jam is still held back at
// 3599 and shown at 3600.
TEST(WatchStateTest, NotificationsDoNotNag) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a fault seen once is not announced", {{Read(0), ""}, {Read(COVER), ""}, {Read(0), ""}, {Read(0), ""}}},
      {"seen twice it is announced, once",
       {{Read(0), ""}, {Read(COVER), ""}, {Read(COVER), "F"}, {Read(COVER), ""}, {Read(COVER), ""}}},
      {"present from the first poll: announced at the second", {{Read(COVER), ""}, {Read(COVER), "F"}}},
      {"cleared and set again, announced again",
       {{Read(COVER), ""}, {Read(COVER), "F"}, {Read(0), ""}, {Read(COVER), ""}, {Read(COVER), "F"}}},
      {"a second fault beside an announced one is announced on its own",
       {{Read(COVER), ""}, {Read(COVER), "F"}, {Read(COVER | JAM), ""}, {Read(COVER | JAM), "F"}, {Read(JAM), ""}}},
      {"not connected is never announced and forgets nothing",
       {{Read(COVER), ""}, {Read(COVER), "F"}, {Unplugged(), ""}, {Unplugged(), ""}, {Read(COVER), ""}}},
      {"a lost connection between two sightings still confirms",
       {{Read(0), ""}, {Read(JAM), ""}, {Unplugged(), ""}, {Read(JAM), "F"}}},
      {"the rated life, announced when reached, once until it clears",
       {{Read(0), ""}, {Read(0, WORN), "L"}, {Read(0, WORN), ""}, {Read(0, HALF_USED), ""}, {Read(0, WORN), "L"}}},
      {"worn from the start", {{Read(0, WORN), "L"}, {Read(0, WORN), ""}}},
      {"a short reply does not clear the rated life",
       {{Read(0, WORN), "L"},
        {Short(0, 12), ""},
        {Read(0, WORN), ""}}},
      {"a fault and the rated life in one poll", {{Read(COVER, WORN), "L"}, {Read(COVER, WORN), "F"}}},
      {"paused: recorded, not shown, and not shown again after the pause",
       {{Read(0), "", Step::Pause, 0}, {Read(COVER), "", Step::None, 30}, {Read(COVER), "f", Step::None, 60},
        {Read(COVER), "", Step::None, 3700}}},
      {"the pause ends after an hour",
       {{Read(0), "", Step::Pause, 0}, {Read(JAM), "", Step::None, 3599}, {Read(JAM), "F", Step::None, 3600}}},
      {"resumed before the hour",
       {{Read(0), "", Step::Pause, 0}, {Read(JAM), "", Step::None, 30}, {Read(JAM), "F", Step::Resume, 60}}},
      {"muted until further notice",
       {{Read(0, WORN), "l", Step::Mute}, {Read(COVER), "", Step::None, 99999}, {Read(COVER), "f", Step::None, 199999},
        {Read(0), "", Step::Unmute}, {Read(JAM), ""}, {Read(JAM), "F"}}},
  };
  // Each scenario gets a fresh AlertLogic, so no seen or announced state carries from one scenario
  // into the next.
  for (const auto& c : cases) {
    AlertLogic logic;
    EXPECT_EQ(RunPolls(logic, c.steps), "") << c.name;
  }
}

TEST(WatchStateTest, ANoticeNamesWhatWasConfirmed) {
  AlertLogic logic;
  std::vector<PollOutcome> outcomes;
  // Two faults confirmed in the same poll yield one notice, whose lines follow the report's order
  // (the jam before the cover) and are joined by a newline.
  ASSERT_EQ(RunPolls(logic, {{Read(COVER | JAM), ""}, {Read(COVER | JAM), "F"}, {Read(0, WORN), "L"}}, &outcomes), "");
  EXPECT_EQ(outcomes[1].notices[0].title, NOTICE_FAULT_TITLE);
  EXPECT_EQ(outcomes[1].notices[0].text,
            u"打印机内部卡纸，或者纸张大小与打印机驱动设置不一致. 0,0,0,0\n激光机上盖开启，请关闭！27");
  EXPECT_EQ(outcomes[2].notices[0].title, NOTICE_LIFE_TITLE);
  EXPECT_EQ(outcomes[2].notices[0].text, u"硒鼓寿命将到! 请更换原厂硒鼓!");
}

// changed compares the new state and tooltip with the previous ones. The repeated Read(0) and the
// repeated Unplugged give false. COVER then JAM stays Fault but changes the tooltip, so it counts
// as a change. Shown() is empty before the first Apply.
TEST(WatchStateTest, AChangeIsTheStateOrItsTooltipDiffering) {
  AlertLogic logic;
  EXPECT_FALSE(logic.Shown());
  const Reading readings[] = {Read(0), Read(0), Read(COVER), Read(JAM), Read(JAM), Unplugged(), Unplugged(), Read(0)};
  const bool changed[] = {true, false, true, true, false, true, false, true};
  for (std::size_t i = 0; i < std::size(readings); ++i) {
    EXPECT_EQ(logic.Apply(readings[i], static_cast<std::int64_t>(i)).changed, changed[i]) << "poll " << i + 1;
  }
  ASSERT_TRUE(logic.Shown());
  EXPECT_EQ(logic.Shown()->state, IconState::Normal);
}

// A pause begun at 100 holds through 3699 and ends at 3700, so the hour is 3600 s with its end
// excluded. Resume ends a fresh pause at once.
TEST(WatchStateTest, PauseAndMuteAreReported) {
  AlertLogic logic;
  EXPECT_FALSE(logic.Paused(0));
  logic.PauseForAnHour(100);
  EXPECT_TRUE(logic.Paused(100));
  EXPECT_TRUE(logic.Paused(3699));
  EXPECT_FALSE(logic.Paused(3700));
  logic.PauseForAnHour(100);
  logic.Resume();
  EXPECT_FALSE(logic.Paused(101));
  logic.SetMuted(true);
  EXPECT_TRUE(logic.Muted());
}

}  // namespace
}  // namespace watch
