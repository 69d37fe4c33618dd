// Opens and closes connections to the X server in a loop, in two processes
// side by side, as the tests' short-lived clients (xdotool, import) come and
// go while the game connects. Every connection has to succeed: a server that
// resets whenever its last client leaves drops a client that connects
// meanwhile. Usage: connection_churn COUNT (per process)
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

int failedConnections(int count) {
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
      ++failed;
      continue;
    }
    XSync(display, False);  // a full round trip: the server took the client
    XCloseDisplay(display);
  }
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc == 2 ? std::atoi(argv[1]) : 0;
  if (count <= 0) {
    std::fprintf(stderr, "usage: connection_churn COUNT\n");
    return 2;
  }
  // A server that drops a client mid-request should show in Xlib's message,
  // not end the program silently.
  std::signal(SIGPIPE, SIG_IGN);
  const pid_t other = fork();
  if (other < 0) {
    std::perror("connection_churn: fork");
    return 1;
  }
  const int failed = failedConnections(count);
  std::printf("connection_churn %s: %d of %d connections failed\n", other == 0 ? "child" : "parent", failed, count);
  if (other == 0) {
    return failed == 0 ? 0 : 1;
  }
  int status = 0;
  const bool otherOk = waitpid(other, &status, 0) == other && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return failed == 0 && otherOk ? 0 : 1;
}
