// The real random source and the real process environment.
#pragma once

#include "services.h"

namespace platform {

// Re-seeds a generator from the time of day before every draw.
class ClockSeededRandom : public RandomSource {
 public:
  float draw() override;
};

class LinuxSystem : public System {
 public:
  std::string environment(const std::string& name) override;
  // The folder of the running executable, resolved through /proc/self/exe so
  // that a launcher or a symbolic link elsewhere does not change it.
  std::string programFolder() override;
};

}  // namespace platform
