// tavrel: starts the one window and runs it until it is closed. The one place
// that wires the game to the desktop and to the Linux services.
#include "desktop.h"
#include "opener.h"
#include "quit_signals.h"
#include "sound_thread.h"
#include "system_services.h"
#include "tavrel.h"

int main() {
  // A signal ends the program from the very start, however long that takes.
  desktop::takeQuitSignals();
  form::Clock clock;
  // The sound files that the game's cues name, decoded at start-up in the
  // order the game first plays them.
  desktop::SoundThread sound(game::sounds::all);
  platform::DesktopOpener shell;
  platform::ClockSeededRandom random;
  platform::LinuxSystem system;
  game::Tavrel window(clock, {sound, shell, random, system}, TAVREL_HOMEPAGE);
  return desktop::run(window, clock, system.programFolder(), sound, game::pictures::all);
}
