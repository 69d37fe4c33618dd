// Drives the real game window on a virtual clock: advance time, click, and
// look at any property, the sound cues sent and the launches asked for.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tavrel.h"

namespace test {

struct RecordedSound : platform::SoundCommands {
  std::vector<std::string> log;
  // Called with each command as it is sent, to look at the window at that moment.
  std::function<void(const std::string&)> onSend;
  void send(const std::string& command) override {
    log.push_back(command);
    if (onSend) onSend(command);
  }
};

// Scripted draws first; after them, draws from a seeded generator, so a long
// run is random yet repeatable.
struct ScriptedRandom : platform::RandomSource {
  explicit ScriptedRandom(std::uint32_t seed = 1) : generator(seed) {}
  std::deque<float> script;
  std::mt19937 generator;
  int draws = 0;
  float draw() override;
};

struct Launch {
  std::uintptr_t owner;
  std::string verb;
  std::string file;
  std::optional<std::string> parameters;
  std::optional<std::string> directory;
  int show;
};

struct RecordedShell : platform::Shell {
  std::vector<Launch> launches;
  std::int32_t result = 42;
  std::int32_t execute(std::uintptr_t owner, const char* verb, const std::string& file, const char* parameters,
                       const char* directory, int show) override;
};

struct FakeSystem : platform::System {
  std::map<std::string, std::string> variables;
  std::string folder = "/opt/tavrel";
  int folderLookups = 0;
  std::string environment(const std::string& name) override;
  std::string programFolder() override;
};

// A sound cue as the game sends it: the word, a space, the quoted file name.
inline std::string cue(const std::string& word, const std::string& file) { return word + " \"" + file + "\""; }

// The sound cues that the game sends.
inline const std::string kPlayTune = cue("play", game::sounds::gameTune);
inline const std::string kCloseTune = cue("close", game::sounds::gameTune);
inline const std::string kPlayVictory = cue("play", game::sounds::victoryTune);
inline const std::string kCloseVictory = cue("close", game::sounds::victoryTune);
inline const std::string kPlayLanded = cue("play", game::sounds::landed);
inline const std::string kPlayLose = cue("play", game::sounds::lost);

// Pure red: the taunts and the parting lines. The tests' own value, so that a
// wrong colour in the game cannot pass by being compared with itself.
constexpr form::Color kRed = 255;

constexpr std::uintptr_t kWindowHandle = 0x7A7;
const std::string kHomepage = "https://tavrel.test/";

// The indices of the shown members of a control array.
template <typename Array>
std::vector<std::size_t> shownOf(const Array& controls) {
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].visible) shown.push_back(i);
  }
  return shown;
}

// The three segments of ray k (0 to 5) of the closing scene.
inline std::vector<std::size_t> ray(std::size_t k) { return {k, k + 6, k + 12}; }

// The pixel at the centre of a control's box.
struct Pixel {
  int x;
  int y;
};
Pixel centreOf(const form::Control& control);

class Scenario {
 public:
  explicit Scenario(std::uint32_t seed = 1);

  game::TavrelForm& f() const { return window.controls(); }

  void advance(std::int64_t ms) { loop.advanceTo(clock.now() + ms); }
  // Clicks the pixel at the centre of a control's box, routed as any click is.
  bool click(const form::Control& control);
  bool clickAt(int px, int py) { return loop.clickAt(px, py); }
  bool clickAt(Pixel p) { return loop.clickAt(p.x, p.y); }

  // The antagonist's entry ends after 52 ticks of 40 ms.
  void arrive() { advance(2080); }
  void arriveAndStart();

  // The sound cues sent since the last call.
  std::vector<std::string> takeCues();

  // Puts the antagonist far below its zone: each wander tick then only lifts
  // it by 700 and draws nothing, so for some 45 minutes no flight meets it.
  void keepAntagonistAway();
  // The entry over, the antagonist kept away, Start clicked; true when the
  // click reached Start.
  bool startClear();
  // Stops the wandering and puts the antagonist where a case needs it.
  void parkAntagonist(form::Twips left, form::Twips top);
  // Clicks a piece and lets its flight run, 30 ms at a time, until `sele`
  // stops; gives the number of ticks, or 0 when the click reached nothing.
  int fly(std::size_t piece);

  form::Clock clock;
  RecordedSound sound;
  ScriptedRandom random;
  RecordedShell shell;
  FakeSystem system;
  game::Tavrel window;
  form::EventLoop loop;
};

}  // namespace test
