// Thousands of games of random clicks at random moments, with the game's
// invariants checked after every event. Runs under the sanitizers; the seed is
// printed so that a failure can be replayed with TAVREL_SEED.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

#include "harness.h"

#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer's own count (its header does not come with GCC); it
// replaces malloc, whose statistics then stay empty.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

std::uint32_t chooseSeed() {
  if (const char* fixed = std::getenv("TAVREL_SEED")) {
    return static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
  }
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int gamesToPlay() {
  const char* games = std::getenv("TAVREL_GAMES");
  return games ? std::atoi(games) : 6000;
}

// The cues of the game's table: the landing chime and the loss sound are
// never closed.
const std::set<std::string> kAllowedCues{test::kPlayTune,    test::kPlayLanded, test::kPlayLose,
                                         test::kPlayVictory, test::kCloseTune,  test::kCloseVictory};

class Player {
 public:
  bool sawScene() const { return scenes; }
  bool sawLoss() const { return losses; }
  explicit Player(std::uint32_t seed) : s(seed), dice(seed ^ 0x9E3779B9u) {}

  void play(int events) {
    for (int i = 0; i < events && !s.loop.ended(); ++i) {
      act();
      check();
      if (::testing::Test::HasFailure()) return;
    }
  }

 private:
  int roll(int n) { return static_cast<int>(dice() % static_cast<std::uint32_t>(n)); }

  void act() {
    const auto& f = s.f();
    // clang-format off
    switch (roll(12)) {
      case 0: case 1:
        s.click(f.tav[static_cast<std::size_t>(roll(7))]);
        break;
      case 2: case 3:
        s.click(f.tav[clearColumn()]);
        break;
      case 4: s.click(f.st); break;
      case 5: if (roll(4) == 0) s.click(f.re); break;
      case 6: s.click(f.Command1); break;
      case 7: s.click(f.oyomi); break;
      case 8: s.clickAt(roll(714), roll(694)); break;
      case 9: s.advance(roll(4) == 0 ? 30000 + roll(60000) : roll(3000)); break;
      case 10: if (roll(200) == 0) s.loop.close(); break;
      default: s.advance(roll(400)); break;
    }
    // clang-format on
  }

  // A piece whose column the monster does not cover just now, so that a fair
  // share of the games reach the win and its closing scene.
  std::size_t clearColumn() {
    const auto& f = s.f();
    const std::size_t first = static_cast<std::size_t>(roll(7));
    for (std::size_t k = 0; k < f.tav.size(); ++k) {
      const auto& piece = f.tav[(first + k) % f.tav.size()];
      if (piece.left + piece.width < f.def.left || piece.left > f.def.left + f.def.width) {
        return (first + k) % f.tav.size();
      }
    }
    return first;
  }

  void check() {
    for (const auto& cue : s.takeCues()) {
      ASSERT_TRUE(kAllowedCues.count(cue)) << cue;
    }
    if (s.loop.ended()) return;
    const auto& f = s.f();
    if (s.window.loadCount() != load) {
      load = s.window.loadCount();
      landed = caught = 0;
    }
    const double nowLanded = platform::numberFromText(f.Text2.text());
    const double nowCaught = platform::numberFromText(f.Text4.text());
    ASSERT_LE(nowLanded + nowCaught - landed - caught, 1) << "one flight per event at most";
    ASSERT_GE(nowLanded, landed);
    ASSERT_GE(nowCaught, caught);
    ASSERT_LE(nowLanded + nowCaught, 7);
    landed = nowLanded;
    caught = nowCaught;

    if (f.sele.enabled()) {
      int enabledPieces = 0;
      for (const auto& piece : f.tav) enabledPieces += piece.enabled ? 1 : 0;
      ASSERT_EQ(enabledPieces, 1) << "only the flying piece is enabled";
    }
    const std::string index = f.Text1.text();
    ASSERT_TRUE(index.empty() || (index.size() == 1 && index[0] >= '0' && index[0] <= '6')) << index;
    if (f.sigaiT.enabled()) scenes = true;
    if (f.Label2.foreColor == test::kRed) losses = true;
    if (f.fuT.enabled()) {
      ASSERT_GE(f.def.left, 725);
      ASSERT_LE(f.def.left, 7871);
      ASSERT_GE(f.def.top, 1067);
      ASSERT_LE(f.def.top, 4873);
    }
    ASSERT_GE(f.ho.width, 0);
    ASSERT_GE(f.ho.height, 0);
    // The closing scene shows nothing yet, or the frames that its counters
    // named last: one ray of three segments and one person.
    const auto rays = test::shownOf(f.sigai);
    if (!rays.empty()) {
      ASSERT_EQ(rays, test::ray(static_cast<std::size_t>((s.window.SigaiStep - 1) % 6)));
    }
    const auto people = test::shownOf(f.hito);
    if (!people.empty()) {
      ASSERT_EQ(people, std::vector<std::size_t>{static_cast<std::size_t>((s.window.HitoStep - 1) % 4)});
    }
  }

  test::Scenario s;
  bool scenes = false;
  bool losses = false;
  std::mt19937 dice;
  std::uint64_t load = 0;
  double landed = 0;
  double caught = 0;
};

TEST(RandomPlay, ThousandsOfGamesKeepEveryInvariant) {
  const std::uint32_t seed = chooseSeed();
  std::cout << "random play seed: " << seed << " (replay with TAVREL_SEED=" << seed << ")\n";
  RecordProperty("seed", std::to_string(seed));
  const int games = gamesToPlay();
  int wins = 0;
  int losses = 0;
  for (int game = 0; game < games; ++game) {
    Player player(seed + static_cast<std::uint32_t>(game));
    player.play(120);
    ASSERT_FALSE(HasFailure()) << "game " << game << " of seed " << seed;
    wins += player.sawScene() ? 1 : 0;
    losses += player.sawLoss() ? 1 : 0;
  }
  std::cout << "runs that reached a closing scene: " << wins << ", a loss display: " << losses << "\n";
  EXPECT_GT(wins, 0) << "no run reached the win's closing scene";
  EXPECT_GT(losses, 0) << "no run reached the loss display";
}

}  // namespace

namespace {

// Bytes that the program holds on the heap.
std::size_t heapInUse() {
#ifdef __SANITIZE_ADDRESS__
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The heap that one load's controls take, for scale: the window keeps each
// load on the heap.
std::size_t heapOfOneLoad() {
  const form::Clock clock;
  const std::size_t before = heapInUse();
  const auto form = std::make_unique<game::TavrelForm>(clock);
  return heapInUse() - before;
}

// Each Retry destroys a whole load. A thousand of them must leave nothing
// behind: what is lost LeakSanitizer finds at exit; what stays reachable (old
// loads kept by the window, say) would grow the heap with every Retry.
TEST(RandomPlay, AThousandRetriesAtRandomPhasesLeaveNothingBehind) {
  test::Scenario s(chooseSeed());
  std::mt19937 dice(7);
  std::size_t settled = 0;
  for (int cycle = 0; cycle < 1000; ++cycle) {
    if (cycle == 100) settled = heapInUse();  // past what grows only once
    s.arriveAndStart();
    s.click(s.f().tav[dice() % 7]);
    s.advance(60000 + dice() % 20000);  // lost, or won and into the ending
    ASSERT_TRUE(s.click(s.f().re)) << "cycle " << cycle;
    s.takeCues();
  }
  const std::size_t now = heapInUse();
  const std::size_t grown = now > settled ? now - settled : 0;
  const std::size_t oneLoad = heapOfOneLoad();
  RecordProperty("heap_grown_bytes", std::to_string(grown));
  EXPECT_LT(grown, oneLoad) << "the last 900 Retries grew the heap by " << grown << " bytes; one load takes "
                            << oneLoad;
}

}  // namespace
