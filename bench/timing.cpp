// The real game on the real desktop loop, watched: prints, as they happen,
// the real times of the Start click, of each countdown tick, of the minute's
// end and of each flight, and at the minute's end the deviations from the
// nominal times; and the time that each sound cue took on the game's thread.
// The monster is kept far below its zone from its arrival on, so that no
// flight meets it.
//   timing PROGRAM_FOLDER   (run from that folder, where the sounds lie)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "desktop.h"
#include "opener.h"
#include "sound_thread.h"
#include "system_services.h"
#include "tavrel.h"

namespace {

using Steady = std::chrono::steady_clock;

// Milliseconds on the steady clock, which is CLOCK_MONOTONIC: the same in
// every process, so bench/pieces_shown's times compare with these.
double steadyMs() { return std::chrono::duration<double, std::milli>(Steady::now().time_since_epoch()).count(); }

// Times each cue's send: all that the game's thread spends on a sound.
class TimedSound : public platform::SoundCommands {
 public:
  explicit TimedSound(platform::SoundCommands& sound) : sound_(sound) {}

  void send(const std::string& command) override {
    const auto before = Steady::now();
    sound_.send(command);
    const std::chrono::duration<double, std::micro> took = Steady::now() - before;
    std::printf("cue %.1f us %s\n", took.count(), command.c_str());
    std::fflush(stdout);
  }

 private:
  platform::SoundCommands& sound_;
};

// Wraps the handlers of Start, the clock, the pieces and the flight so that
// each notes the real time at which the loop delivered it: the nominal times
// count from the moment Start's click was delivered.
class Watch {
 public:
  explicit Watch(game::Tavrel& window) : window_(window) {}

  // After each round of events.
  void operator()() {
    game::TavrelForm& f = window_.controls();
    if (!wired_) {
      wire(f);
    }
    if (f.fuT.enabled() && !parked_) {
      f.def.top = 10000000;  // each wander tick lifts it by 700 only
      parked_ = true;
      std::printf("arrived %.1f\n", now());
      std::fflush(stdout);
    }
  }

 private:
  double now() const { return std::chrono::duration<double, std::milli>(Steady::now() - begun_).count(); }

  void wire(game::TavrelForm& f) {
    wired_ = true;
    f.st.click = [this, original = f.st.click] {
      const double delivered = steadyMs();
      started_ = now();
      original();
      std::printf("start %.1f delivered %.3f\n", *started_, delivered);
      std::fflush(stdout);
    };
    f.gamecou.tick = [this, &f, original = f.gamecou.tick] {
      const double t = now();
      const std::string before = f.cou.caption();
      original();
      if (started_ && f.cou.caption() != before) {
        ++ticks_;
        const double late = t - *started_ - 1000.0 * ticks_;
        worstTick_ = std::max(worstTick_, std::abs(late));
        std::printf("tick %d %.1f late %.1f\n", ticks_, t, late);
        std::fflush(stdout);
      }
    };
    f.gametime.tick = [this, &f, original = f.gametime.tick] {
      const double t = now();
      original();
      if (started_ && !f.cou.visible && !ended_) {
        ended_ = true;
        const double late = t - *started_ - 60000.0;
        std::printf("end %.1f late %.1f\n", t, late);
        std::printf("summary ticks %d worst_tick_ms %.1f end_late_ms %.1f\n", ticks_, worstTick_, late);
        std::fflush(stdout);
      }
    };
    for (auto& piece : f.tav) {
      piece.click = [this, &f, original = piece.click] {
        const double t = now();
        const bool flying = f.sele.enabled();
        original();
        if (!flying && f.sele.enabled()) {
          flightBegun_ = t;
        }
      };
    }
    f.sele.tick = [this, &f, original = f.sele.tick] {
      const double t = now();
      original();
      if (!f.sele.enabled() && flightBegun_) {
        std::printf("flight %.1f ms\n", t - *flightBegun_);
        std::fflush(stdout);
        flightBegun_.reset();
      }
    };
  }

  game::Tavrel& window_;
  Steady::time_point begun_ = Steady::now();
  bool wired_ = false;
  bool parked_ = false;
  std::optional<double> started_;
  int ticks_ = 0;
  double worstTick_ = 0;
  bool ended_ = false;
  std::optional<double> flightBegun_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: timing PROGRAM_FOLDER\n");
    return 2;
  }
  form::Clock clock;
  desktop::SoundThread sound(game::sounds::all);
  TimedSound timedSound(sound);
  platform::DesktopOpener shell;
  platform::ClockSeededRandom random;
  platform::LinuxSystem system;
  game::Tavrel window(clock, {timedSound, shell, random, system}, "https://tavrel.example.org/");
  Watch watch(window);
  return desktop::run(window, clock, argv[1], sound, game::pictures::all, [&watch] { watch(); });
}
