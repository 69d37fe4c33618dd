// tavrel: starts the one window and runs it until it is closed.
#include "tavrel.h"
#include "opener.h"
#include "desktop.h"
#include "mixer_sound.h"
#include "system_services.h"

int main() {
  form::Clock clock;
  // The four sound files that the game's cues name, decoded at start-up in
  // the order the game first plays them.
  desktop::MixerSound sound({"tavrelgame1.mid", "tavrelin.mp3", "lose1.mp3", "tavrelgame2.mid"});
  platform::DesktopOpener shell;
  platform::ClockSeededRandom random;
  platform::LinuxSystem system;
  game::Tavrel window(clock, {sound, shell, random, system}, TAVREL_HOMEPAGE);
  return desktop::run(window, clock, system.programFolder(), sound);
}
