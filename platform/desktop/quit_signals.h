// The signals that end the game from outside: SIGTERM, SIGINT and SIGHUP (the
// terminal that started it has gone). Each ends the program with status 0 at
// any moment: during the start, which may be held up by a font scan or a slow
// disk, at once; while the event loop runs, as closing the window does.
#pragma once

#include <functional>
#include <thread>

namespace desktop {

// Takes the quit signals that are at their default (one that is ignored, as
// under nohup, stays ignored) for the whole program. Call it first in main,
// before anything that may take time; calling it again does nothing. Until an
// event loop listens, a quit signal ends the program at once.
void takeQuitSignals();

// While it lives, a quit signal becomes `quit()`, called on a thread of its
// own (the desktop posts its quit event). Once it is gone, the program's end
// is under way and a further quit signal changes nothing.
class QuitListener {
 public:
  explicit QuitListener(std::function<void()> quit);
  QuitListener(const QuitListener&) = delete;
  QuitListener& operator=(const QuitListener&) = delete;
  ~QuitListener();
};

// Starts a thread that takes none of the quit signals, nor do the threads it
// starts (those of the audio libraries), so that no library call there is
// cut short by one.
std::thread threadWithoutQuitSignals(std::function<void()> body);

}  // namespace desktop
