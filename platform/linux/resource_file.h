// The files beside the program (sounds, pictures, font rules) as a careless
// user may leave them: a folder, a pipe, a device or a huge file where a
// small file should be. Nothing is handed to a decoder before a look at what
// lies at its path, and what cannot be used is said once on stderr.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What lay at a path when it was looked at: enough to tell whether it has
// changed since (its kind, size or modification time).
struct FileStamp {
  int error = 0;  // errno of the look; 0 when something is there
  std::uint32_t mode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path);

struct ResourceFile {
  std::vector<unsigned char> bytes;  // the whole file, when it can be used
  std::string problem;               // else why not, in the player's words
  FileStamp stamp;
  bool usable() const { return problem.empty(); }
};

// Reads the whole file at `path` if it is a regular file (after symbolic
// links) of at most `cap` bytes. It is opened so that the open itself cannot
// wait: should a pipe or a device take the file's place after the look, it is
// refused all the same. A read can still wait on a slow disk.
ResourceFile readResourceFile(const std::string& path, std::uintmax_t cap);

// Says "tavrel: MESSAGE" on stderr, once per run for each message. Safe from
// any thread.
void reportOnce(const std::string& message);

// The usual line for a file that cannot be used: "cannot use PATH: PROBLEM".
void reportUnusable(const std::string& path, const std::string& problem);

}  // namespace platform
