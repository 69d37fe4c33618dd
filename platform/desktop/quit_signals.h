// The signals that end the game, SIGTERM, SIGINT and SIGHUP, all reach the
// event loop's thread: SDL turns SIGTERM and SIGINT into a quit there, which
// cuts its wait short.
#pragma once

#include <functional>
#include <thread>

namespace desktop {

// Starts a thread that takes none of the quit signals, nor do the threads it
// starts (those of the audio libraries): so they reach the event loop.
std::thread threadWithoutQuitSignals(std::function<void()> body);

// Makes a hang-up (the terminal that started the game has gone) a quit, as
// SIGTERM is, unless hang-ups are ignored (nohup). Call after SDL has set up
// its own handlers.
void quitOnHangUp();

}  // namespace desktop
