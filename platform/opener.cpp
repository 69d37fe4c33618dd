#include "opener.h"

namespace platform {

// Replaced by the real launcher.
std::int32_t DesktopOpener::execute(std::uintptr_t, const char*, const std::string&, const char*, const char*, int) {
  return 2;
}

}  // namespace platform
