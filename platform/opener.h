// The shell's "open" on this desktop: hands a file or a web address to the
// desktop's opener (xdg-open), started directly, never through a shell.
#pragma once

#include "services.h"

namespace platform {

class DesktopOpener : public Shell {
 public:
  std::int32_t execute(std::uintptr_t owner, const char* verb, const std::string& file, const char* parameters,
                       const char* directory, int show) override;
};

}  // namespace platform
