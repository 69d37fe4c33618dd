#include "quit_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace desktop {

namespace {

constexpr std::array kQuitSignals{SIGTERM, SIGINT, SIGHUP};

// Where the program stands, as the signal handler sees it.
enum Phase : int { kStarting, kListening, kEnding };
std::atomic<int> phase{kStarting};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// The handler's word to the watcher thread: a byte down this pipe.
int wakeUp[2] = {-1, -1};

// The listener's call, guarded so that it is never made once the listener
// has gone. Never destroyed: the watcher thread outlives main.
struct Listening {
  std::mutex mutex;
  std::function<void()> quit;
};
Listening& listening() {
  static auto* shared = new Listening;
  return *shared;
}

// Only what is safe in a signal handler: during the start there is nothing
// to save or close, so the program ends here and now; later the watcher
// thread takes it from the pipe.
void onQuitSignal(int) {
  if (phase.load() == kStarting) {
    _exit(0);
  }
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
  errno = savedErrno;
}

void watch() {
  for (;;) {
    char byte = 0;
    const ssize_t got = read(wakeUp[0], &byte, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return;
    }
    Listening& shared = listening();
    std::lock_guard lock(shared.mutex);
    if (shared.quit) {
      shared.quit();
    }
  }
}

bool atDefault(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

void takeThem() {
  if (pipe2(wakeUp, O_CLOEXEC) != 0) {
    return;
  }
  // A burst of signals must not block the handler: one byte is enough.
  fcntl(wakeUp[1], F_SETFL, O_NONBLOCK);
  std::thread(watch).detach();
  struct sigaction quit {};
  quit.sa_handler = onQuitSignal;
  quit.sa_flags = SA_RESTART;
  sigemptyset(&quit.sa_mask);
  for (int signal : kQuitSignals) {
    if (atDefault(signal)) {
      sigaction(signal, &quit, nullptr);
    }
  }
}

}  // namespace

void takeQuitSignals() {
  static std::once_flag taken;
  std::call_once(taken, takeThem);
}

QuitListener::QuitListener(std::function<void()> quit) {
  Listening& shared = listening();
  std::lock_guard lock(shared.mutex);
  shared.quit = std::move(quit);
  phase = kListening;
}

QuitListener::~QuitListener() {
  Listening& shared = listening();
  std::lock_guard lock(shared.mutex);
  shared.quit = nullptr;
  phase = kEnding;
}

std::thread threadWithoutQuitSignals(std::function<void()> body) {
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  for (int signal : kQuitSignals) {
    sigaddset(&quitSignals, signal);
  }
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
  std::thread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace desktop
