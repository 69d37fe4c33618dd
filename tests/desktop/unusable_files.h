// What a careless user may leave where a sound or a picture should be: each
// kind must be refused before any decoder sees it, with one line on stderr
// that names the file and says why.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

struct UnusableKind {
  const char* name;
  const char* problem;  // how the line on stderr begins after the path
  void (*make)(const std::filesystem::path& path);
};

inline const std::vector<UnusableKind> unusableKinds{
    {"folder", "not a regular file but a folder",
     [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
    // Nobody writes to it: a plain open would wait for a writer for ever.
    {"named pipe", "not a regular file but a named pipe",
     [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"device", "not a regular file but a device",
     [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    {"dangling link", "missing (a symbolic link that leads nowhere)",
     [](const std::filesystem::path& path) { std::filesystem::create_symlink(path.string() + ".gone", path); }},
    // A terabyte that takes no room on the disk.
    {"sparse terabyte", "too big (1099511627776 bytes",
     [](const std::filesystem::path& path) {
       { std::ofstream create(path); }
       ASSERT_EQ(truncate(path.c_str(), 1LL << 40), 0);
     }},
};

// How often `text` holds `part`.
inline int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The line that names a file that cannot be used, up to its problem.
inline std::string unusableLine(const std::filesystem::path& path, const std::string& problem) {
  return "tavrel: cannot use " + path.string() + ": " + problem;
}

}  // namespace test
