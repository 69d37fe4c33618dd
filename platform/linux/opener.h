// The shell's "open" on this desktop: hands a file or a web address to the
// desktop's opener (xdg-open), started directly, never through a shell.
#pragma once

#include "services.h"

namespace platform {

// Results, in the Windows shell's numbering.
constexpr std::int32_t kOpenAccepted = 42;    // above 32: the request was accepted
constexpr std::int32_t kOpenNoResources = 0;  // no process could be made
constexpr std::int32_t kOpenFileNotFound = 2;
constexpr std::int32_t kOpenNoAssociation = 31;  // a verb other than "open", or no opener could be started

// `file` is a web address when it begins with a scheme ("https:", "file:")
// and is handed on unchanged; anything else is a path, which must exist and is
// handed on as an absolute path, so that the opener never takes it for an
// option or an address. The opener runs in `directory` where that names an
// existing folder, else in the game's current folder. A text holding a NUL
// names nothing and gives kOpenFileNotFound. The owner window, the
// parameters and the show command have no counterpart here and are ignored.
// The opener inherits standard input, output and error, and no other open
// file. Returns once the opener has been started, without waiting for it,
// and leaves no child process behind.
class DesktopOpener : public Shell {
 public:
  std::int32_t execute(std::uintptr_t owner, const char* verb, const std::string& file, const char* parameters,
                       const char* directory, int show) override;
};

}  // namespace platform
