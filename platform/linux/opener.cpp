#include "opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "resource_file.h"

extern char** environ;

namespace platform {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A URI scheme and its colon: a letter, then letters, digits, "+", "-" or ".".
bool beginsWithScheme(const std::string& text) {
  if (text.empty() || !isAsciiLetter(text[0])) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace

std::int32_t DesktopOpener::execute(std::uintptr_t, const char* verb, const std::string& file, const char*,
                                    const char* directory, int) {
  if (verb == nullptr || std::strcmp(verb, "open") != 0) return kOpenNoAssociation;
  // A NUL would cut the text short: the opener would get another name.
  if (file.find('\0') != std::string::npos) return kOpenFileNotFound;

  std::string target = file;
  if (!beginsWithScheme(file)) {
    // A path: it must exist, and as an absolute path it begins with "/", so
    // the opener can take it neither for an option nor for an address.
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) {
      reportOnce("cannot open " + file + ": missing");
      return kOpenFileNotFound;
    }
    target = std::filesystem::absolute(file, error).string();
    if (error) return kOpenFileNotFound;
  }

  const std::string folder = directory != nullptr ? directory : "";

  // Everything the children need is made before the fork: between fork and
  // exec only plain system calls run.
  char opener[] = "xdg-open";
  char* const arguments[] = {opener, target.data(), nullptr};

  // A middle child starts the opener and leaves at once; we wait for the
  // middle child only, and the orphaned opener is reaped by the system. The
  // middle child's exit status tells whether the opener could be started.
  const pid_t middle = fork();
  if (middle < 0) {
    reportOnce("cannot open " + target + ": no process could be made for the opener");
    return kOpenNoResources;
  }
  if (middle == 0) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
      // No such folder, or one that cannot be entered: the game's own stays.
    }
    // The opener, and the editor or browser it starts, get standard input,
    // output and error only: none of the game's files, fonts or connections.
    closefrom(3);
    pid_t started = 0;
    _exit(posix_spawnp(&started, opener, nullptr, nullptr, arguments, environ) == 0 ? 0 : 1);
  }

  int status = 0;
  while (waitpid(middle, &status, 0) < 0) {
    if (errno != EINTR) return kOpenNoAssociation;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    reportOnce("cannot open " + target + ": the desktop's opener xdg-open could not be started");
    return kOpenNoAssociation;
  }
  return kOpenAccepted;
}

}  // namespace platform
