/*
 * Provides the real random source, seeded from the wall clock, and the real environment lookup and
 * program folder.
 */
#include "system_services.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace platform {

float ClockSeededRandom::draw() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seed = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  // The seed folds the clock's high 32 bits into the low ones; two draws within the same
  // nanosecond give the same value.
  std::mt19937 generator(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
  // 24 random bits make a float in [0, 1) exactly: never 1.
  return static_cast<float>(generator() >> 8) / 16777216.0f;
}

std::string LinuxSystem::environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A null from getenv becomes an empty text, so unset and empty look the same.
  return value ? value : "";
}

std::string LinuxSystem::programFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // Any error reading the link gives an empty folder.
  return error ? std::string() : exe.parent_path().string();
}

}  // namespace platform
