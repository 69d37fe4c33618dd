#include "quit_signals.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace desktop {

namespace {

// Runs on the event loop's thread, the only one that takes a hang-up: SDL's
// own handler for SIGTERM then asks for the quit on the same thread.
void onHangUp(int) { raise(SIGTERM); }

}  // namespace

std::thread threadWithoutQuitSignals(std::function<void()> body) {
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaddset(&quitSignals, signal);
  }
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
  std::thread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

void quitOnHangUp() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
    return;
  }
  struct sigaction hangUp {};
  hangUp.sa_handler = onHangUp;
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace desktop
