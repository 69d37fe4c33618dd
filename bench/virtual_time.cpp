// How much faster than real time the game runs on a virtual clock: plays N
// whole games (entry, Start, three pieces in the hole, then a minute of the
// closing scene) on the form model with fake services, as the tests do, and
// prints the virtual time played, the real time taken and their ratio.
//   virtual_time [GAMES]   (default 50)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "harness.h"

namespace {

// One game; gives the virtual milliseconds it covered.
std::int64_t playOneGame(std::uint32_t seed) {
  test::Scenario s(seed);
  s.arrive();
  s.keepAntagonistAway();
  s.click(s.f().st);
  for (std::size_t piece : {0u, 2u, 4u}) {
    if (s.fly(piece) == 0) {
      std::fprintf(stderr, "virtual_time: piece %zu did not fly\n", piece);
      std::exit(1);
    }
  }
  if (!s.f().tav2T.enabled()) {
    std::fprintf(stderr, "virtual_time: the game was not won\n");
    std::exit(1);
  }
  s.advance(9300 + 60000);  // the sinking, the shrinking and a minute of the scene
  if (!s.f().sun.visible) {
    std::fprintf(stderr, "virtual_time: no closing scene\n");
    std::exit(1);
  }
  return s.clock.now();
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 50;
  if (games <= 0) {
    std::fprintf(stderr, "usage: virtual_time [GAMES]\n");
    return 2;
  }
  std::int64_t virtualMs = 0;
  const auto begun = std::chrono::steady_clock::now();
  for (int i = 0; i < games; ++i) {
    virtualMs += playOneGame(static_cast<std::uint32_t>(i + 1));
  }
  const std::chrono::duration<double, std::milli> real = std::chrono::steady_clock::now() - begun;
  std::printf("games %d virtual_ms %lld real_ms %.1f ratio %.0f\n", games, static_cast<long long>(virtualMs),
              real.count(), static_cast<double>(virtualMs) / real.count());
  return 0;
}
