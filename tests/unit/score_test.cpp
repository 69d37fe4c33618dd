// The two counts and their rules: slots fill, the third landing wins, seven
// spent pieces end the game; and the end of a game that they call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using test::Scenario;
using Cues = std::vector<std::string>;

using test::kCloseTune;
using test::kPlayLanded;
using test::kPlayLose;
using test::kPlayVictory;
const std::string kExit = "フロン君退場";

// A game started on arrival, the monster wandering far below its zone.
struct Score : ::testing::Test {
  Scenario s;
  std::int64_t started = 0;
  int endGames = 0;          // close cues of the game tune: one per EndGame
  bool flyingAtEnd = false;  // sele at the moment of the last EndGame

  void SetUp() override {
    ASSERT_TRUE(s.startClear());
    started = s.clock.now();
    s.takeCues();
    s.sound.onSend = [this](const std::string& cue) {
      if (cue == kCloseTune) {
        ++endGames;
        flyingAtEnd = s.f().sele.enabled();
      }
    };
  }
  // The monster waits over the piece's column, low in its zone.
  void catchPiece(std::size_t piece) {
    s.parkAntagonist(s.f().tav[piece].left, 3000);
    ASSERT_GT(s.fly(piece), 0) << piece;
    ASSERT_FALSE(s.f().tav[piece].visible) << piece;
  }
  void landPiece(std::size_t piece) {
    s.keepAntagonistAway();
    ASSERT_GT(s.fly(piece), 0) << piece;
    ASSERT_FALSE(s.f().tav[piece].visible) << piece;
  }
  std::vector<bool> filledSlots() const {
    std::vector<bool> filled;
    for (const auto& slot : s.f().tav2) filled.push_back(slot.picture == game::pictures::piece);
    return filled;
  }
};

TEST_F(Score, SlotsFillLeftToRightAndACatchFillsNone) {
  EXPECT_EQ(filledSlots(), (std::vector<bool>{false, false, false}));
  catchPiece(0);
  EXPECT_EQ(s.f().Text4.text(), "1");
  EXPECT_EQ(filledSlots(), (std::vector<bool>{false, false, false}));
  landPiece(1);
  EXPECT_EQ(filledSlots(), (std::vector<bool>{true, false, false}));
  catchPiece(2);
  EXPECT_EQ(filledSlots(), (std::vector<bool>{true, false, false}));
  landPiece(3);
  EXPECT_EQ(s.f().Text2.text(), "2");
  EXPECT_EQ(s.f().Text4.text(), "2");
  EXPECT_EQ(filledSlots(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(endGames, 0);
  EXPECT_FALSE(s.f().re.visible);
  EXPECT_TRUE(s.f().gamecou.enabled());
}

TEST_F(Score, ThirdLandingWins) {
  auto& f = s.f();
  landPiece(1);
  landPiece(3);
  s.takeCues();
  bool exitAnnouncedAtEnd = false;
  bool departingAtEnd = false;
  s.sound.onSend = [&](const std::string& cue) {
    if (cue == kCloseTune) {
      ++endGames;
      flyingAtEnd = f.sele.enabled();
      exitAnnouncedAtEnd = f.Label2.caption() == kExit && f.Label3.foreColor == test::kRed;
      departingAtEnd = !f.fuT.enabled() && f.futT.enabled();
    }
  };
  s.random.script = {0.0f};
  landPiece(6);

  EXPECT_EQ(s.takeCues(), (Cues{kPlayLanded, kCloseTune, kPlayVictory}));
  EXPECT_EQ(endGames, 1);
  // The win rule's steps come before its EndGame, inside the flight's tick.
  EXPECT_TRUE(exitAnnouncedAtEnd);
  EXPECT_TRUE(departingAtEnd);
  EXPECT_TRUE(flyingAtEnd);

  EXPECT_EQ(filledSlots(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(f.fuT.enabled());
  EXPECT_TRUE(f.futT.enabled());
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_EQ(f.Label2.caption(), kExit);
  EXPECT_EQ(f.Label2.foreColor, game::colors::yellow);
  EXPECT_TRUE(f.Label3.visible);
  EXPECT_EQ(f.Label3.caption(), "あばよ");
  EXPECT_EQ(f.Label3.foreColor, test::kRed);
  // EndGame's win branch.
  EXPECT_FALSE(f.Label1[0].visible);
  EXPECT_TRUE(f.tav2T.enabled());
  EXPECT_TRUE(f.re.visible);
  EXPECT_TRUE(f.Command1.visible);
  EXPECT_FALSE(f.gamecou.enabled());
  EXPECT_TRUE(f.gametime.enabled());
  EXPECT_FALSE(f.sele.enabled());
  for (const auto& piece : f.tav) {
    EXPECT_FALSE(piece.visible);
    EXPECT_FALSE(s.click(piece));
  }
  EXPECT_TRUE(f.cou.visible);
}

TEST(Win, EachPartingLineCanBeSaid) {
  const std::pair<float, const char*> cases[] = {{0.0f, "あばよ"},
                                                 {0.2f, "この位にしとくか"},
                                                 {0.4f, "次は見てろよ"},
                                                 {0.6f, "やられたよ"},
                                                 {std::nextafter(1.0f, 0.0f), "みくびったか"}};
  for (const auto& [draw, line] : cases) {
    Scenario s;
    s.startClear();
    s.fly(1);
    s.fly(3);
    s.random.script = {draw};
    s.fly(6);
    EXPECT_EQ(s.f().Label3.caption(), line) << draw;
    EXPECT_EQ(s.f().Text2.text(), "3") << draw;
  }
}

struct SpentCase {
  const char* name;
  // The pieces in the order they fly, and whether each lands.
  std::vector<std::pair<std::size_t, bool>> flights;
  std::vector<bool> filled;
};

TEST(EndRule, SevenSpentWithFewerThanThreeLandedIsALoss) {
  const SpentCase cases[] = {
      {"none landed",
       {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}},
       {false, false, false}},
      {"the seventh lands first",
       {{0, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {1, true}},
       {true, false, false}},
      {"the seventh lands second",
       {{1, true}, {0, false}, {2, false}, {4, false}, {5, false}, {6, false}, {3, true}},
       {true, true, false}},
      {"the seventh caught with two landed",
       {{1, true}, {3, true}, {0, false}, {2, false}, {4, false}, {5, false}, {6, false}},
       {true, true, false}},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.arrive();
    ASSERT_TRUE(s.click(s.f().st));
    auto& f = s.f();
    int endGames = 0;
    bool flyingAtEnd = false;
    s.sound.onSend = [&](const std::string& cue) {
      if (cue == kCloseTune) {
        ++endGames;
        flyingAtEnd = f.sele.enabled();
      }
    };
    for (std::size_t i = 0; i < c.flights.size(); ++i) {
      const auto [piece, lands] = c.flights[i];
      s.parkAntagonist(f.tav[piece].left, lands ? 10000000 : 3000);
      s.random.script = {0.6f};  // for the taunt
      ASSERT_GT(s.fly(piece), 0) << c.name << ", piece " << piece;
      EXPECT_EQ(endGames, i == 6 ? 1 : 0) << c.name << ", flight " << i + 1;
    }
    const auto cues = s.takeCues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), kPlayLose), 1) << c.name;
    EXPECT_EQ(std::count(cues.begin(), cues.end(), kPlayVictory), 0) << c.name;
    EXPECT_EQ(cues.back(), kPlayLose) << c.name;
    EXPECT_TRUE(flyingAtEnd) << c.name;
    EXPECT_TRUE(f.Label2.visible) << c.name;
    EXPECT_EQ(f.Label2.foreColor, test::kRed) << c.name;
    EXPECT_EQ(f.Label2.caption(), "この動きについてこれるかな") << c.name;
    EXPECT_TRUE(f.re.visible) << c.name;
    EXPECT_TRUE(f.Command1.visible) << c.name;
    EXPECT_TRUE(f.Label1[0].visible) << c.name;
    EXPECT_FALSE(f.tav2T.enabled()) << c.name;
    EXPECT_FALSE(f.gamecou.enabled()) << c.name;
    EXPECT_FALSE(f.sele.enabled()) << c.name;
    EXPECT_TRUE(f.cou.visible) << c.name;
    std::vector<bool> filled;
    for (const auto& slot : f.tav2) filled.push_back(slot.picture == game::pictures::piece);
    EXPECT_EQ(filled, c.filled) << c.name;
    for (const auto& piece : f.tav) {
      EXPECT_FALSE(piece.visible) << c.name;
      EXPECT_TRUE(piece.enabled) << c.name;
    }
  }
}

// Four caught, then three landed: the win rule and then the end rule each
// run EndGame, both times on its win branch.
TEST_F(Score, SeventhPieceAsTheThirdToLandEndsTheGameTwice) {
  for (std::size_t piece : {0u, 2u, 4u, 5u}) catchPiece(piece);
  landPiece(1);
  landPiece(3);
  EXPECT_EQ(endGames, 0);
  s.takeCues();
  landPiece(6);
  EXPECT_EQ(s.takeCues(), (Cues{kPlayLanded, kCloseTune, kPlayVictory, kCloseTune, kPlayVictory}));
  EXPECT_EQ(endGames, 2);
  auto& f = s.f();
  EXPECT_EQ(f.Text2.text(), "3");
  EXPECT_EQ(f.Text4.text(), "4");
  EXPECT_EQ(f.Label2.caption(), kExit);
  EXPECT_FALSE(f.Label1[0].visible);
  EXPECT_TRUE(f.tav2T.enabled());
  EXPECT_TRUE(f.futT.enabled());
  EXPECT_FALSE(f.gamecou.enabled());
  EXPECT_TRUE(f.re.visible);
}

// The minute ends while the third piece flies: the loss display comes first,
// then the landing wins, and the exit is announced in the loss's red.
TEST_F(Score, ThirdLandingAfterTheMinuteWinsInRed) {
  auto& f = s.f();
  landPiece(1);
  landPiece(3);
  s.takeCues();
  s.advance(started + 59000 - s.clock.now());
  ASSERT_TRUE(s.click(f.tav[6]));
  s.random.script = {0.2f};
  s.advance(1000);
  EXPECT_EQ(s.takeCues(), (Cues{kCloseTune, kPlayLose}));
  EXPECT_EQ(f.Label2.caption(), "いつでもおいで！");
  EXPECT_EQ(f.Label2.foreColor, test::kRed);
  EXPECT_TRUE(f.fuT.enabled());
  EXPECT_TRUE(f.sele.enabled());

  s.random.script = {0.4f};
  s.advance(25 * 30);  // the 58th tick at 59000 + 1740
  EXPECT_EQ(f.Text2.text(), "3");
  EXPECT_EQ(s.takeCues(), (Cues{kPlayLanded, kCloseTune, kPlayVictory}));
  EXPECT_EQ(endGames, 2);
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_EQ(f.Label2.caption(), kExit);
  EXPECT_EQ(f.Label2.foreColor, test::kRed);
  EXPECT_EQ(f.Label3.caption(), "次は見てろよ");
  EXPECT_EQ(f.Label3.foreColor, test::kRed);
  EXPECT_TRUE(f.Label3.visible);
  EXPECT_FALSE(f.fuT.enabled());
  EXPECT_TRUE(f.futT.enabled());
  EXPECT_TRUE(f.tav2T.enabled());
  EXPECT_FALSE(f.Label1[0].visible);
  EXPECT_FALSE(f.sele.enabled());
  EXPECT_EQ(filledSlots(), (std::vector<bool>{true, true, true}));
}

// What EndGame's steps have done by the moment of a sound cue, and after the
// event that ran it.
struct Moment {
  std::string cue;      // empty: after the event
  bool buttons;         // homepage and Retry shown
  bool pieces;          // any piece shown
  bool seconds;         // cou shown
  bool label2;          // shown
  bool red;             // Label2's colour
  std::string caption;  // Label2's
  bool title;           // shown
  bool sinking;         // tav2T running
  bool counting;        // gamecou running
  bool operator==(const Moment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Moment& m) {
  return out << "{'" << m.cue << "' buttons " << m.buttons << " pieces " << m.pieces << " seconds " << m.seconds
             << " Label2 " << m.label2 << " red " << m.red << " '" << m.caption << "' title " << m.title << " sinking "
             << m.sinking << " counting " << m.counting << "}";
}

Moment momentOf(const game::TavrelForm& f, const std::string& cue) {
  return {cue,
          f.Command1.visible && f.re.visible,
          std::any_of(f.tav.begin(), f.tav.end(), [](const auto& piece) { return piece.visible; }),
          f.cou.visible,
          f.Label2.visible,
          f.Label2.foreColor == test::kRed,
          f.Label2.caption(),
          f.Label1[0].visible,
          f.tav2T.enabled(),
          f.gamecou.enabled()};
}

struct EndGameCase {
  const char* name;
  void (*prepare)(Scenario&);
  void (*end)(Scenario&);
  std::vector<Moment> moments;
};

// EndGame shows the buttons and hides the pieces before it closes the tune;
// it shows the taunt in red, or hides the title and starts the sinking, only
// after the loss or victory cue; it stops the countdown last. The minute
// hides the seconds before it calls EndGame.
TEST(EndGame, ItsStepsFallAroundItsCuesInOrder) {
  const std::string kArrival = "フロン君登場";
  const std::string kTaunt = "いい調子だぜ！";
  const EndGameCase cases[] = {
      {"the minute ends the game",
       [](Scenario&) {},
       [](Scenario& s) { s.advance(60000); },
       {{kCloseTune, true, false, false, false, false, kArrival, true, false, true},
        {kPlayLose, true, false, false, false, false, kArrival, true, false, true},
        {"", true, false, false, true, true, kTaunt, true, false, false}}},
      {"the third piece lands",
       [](Scenario& s) {
         s.fly(1);
         s.fly(3);
       },
       [](Scenario& s) { s.fly(6); },
       {{kPlayLanded, false, true, true, false, false, kArrival, true, false, true},
        {kCloseTune, true, false, true, true, false, kExit, true, false, true},
        {kPlayVictory, true, false, true, true, false, kExit, true, false, true},
        {"", true, false, true, true, false, kExit, false, true, false}}},
  };
  for (const auto& c : cases) {
    Scenario s;
    ASSERT_TRUE(s.startClear()) << c.name;
    c.prepare(s);
    s.takeCues();
    s.random.script = {0.0f};  // the taunt or the parting line
    std::vector<Moment> moments;
    s.sound.onSend = [&](const std::string& cue) { moments.push_back(momentOf(s.f(), cue)); };
    c.end(s);
    moments.push_back(momentOf(s.f(), ""));
    EXPECT_EQ(moments, c.moments) << c.name;
  }
}

}  // namespace
