/*
 * Reads the resource files beside the program only after checking what lies at each path, and
 * reports each distinct problem once on stderr. stat yields a FileStamp and, when the file cannot
 * be used, the reason in the player's words: not a regular file, over the cap, missing or
 * unreadable. Only then is the file opened without blocking, checked again with fstat and read
 * whole. stampOf takes the same stamp without reading, so a caller can compare two stamps to tell
 * whether the file has changed.
 */
#include "resource_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace platform {

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

// The modification time becomes nanoseconds: 2 s and 500 ns give 2'000'000'500.
FileStamp stampFrom(const struct stat& info) {
  return {0, static_cast<std::uint32_t>(info.st_mode), static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Why a file so described cannot be used; empty when it can.
std::string problemWith(const struct stat& info, std::uintmax_t cap) {
  if (!S_ISREG(info.st_mode)) {
    return "not a regular file but " + kindOf(info.st_mode);
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > cap) {
    return "too big (" + std::to_string(size) + " bytes; at most " + std::to_string(cap) + ")";
  }
  return {};
}

std::string problemOfLook(const std::string& path, int error) {
  if (error != ENOENT) {
    return std::string("cannot be read (") + std::strerror(error) + ")";
  }
  struct stat link;
  // stat follows links, so ENOENT cannot tell a dangling link from nothing; lstat looks at the
  // link itself.
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return "missing (a symbolic link that leads nowhere)";
  }
  return "missing";
}

// Reads `size` bytes, fewer where the file has shrunk meanwhile.
bool readAll(int fd, std::vector<unsigned char>& bytes, std::size_t size) {
  bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    // A read may return fewer bytes than asked, so the loop goes on from `done`; EINTR only
    // retries.
    const ssize_t got = read(fd, bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return false;
    }
    // End of file before `size` means the file shrank, and the bytes read so far are kept.
    if (got == 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return true;
}

}  // namespace

FileStamp stampOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    return {errno};
  }
  return stampFrom(info);
}

ResourceFile readResourceFile(const std::string& path, std::uintmax_t cap) {
  ResourceFile file;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    file.stamp = {errno};
    file.problem = problemOfLook(path, errno);
    return file;
  }
  file.stamp = stampFrom(info);
  file.problem = problemWith(info, cap);
  if (!file.usable()) {
    return file;
  }
  // O_NONBLOCK keeps the open from waiting on a pipe with no writer, and O_CLOEXEC keeps this
  // descriptor out of any child process started meanwhile.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    file.problem = problemOfLook(path, errno);
    return file;
  }
  // What was opened is what is read: it must pass the same look.
  struct stat opened;
  if (fstat(fd, &opened) != 0) {
    file.problem = problemOfLook(path, errno);
  } else if (file.problem = problemWith(opened, cap); file.usable()) {
    // The stamp is taken again from what was opened, so it describes the bytes actually read.
    file.stamp = stampFrom(opened);
    // The size comes from the opened file, so a file that grows after fstat is read only up to
    // that size.
    if (!readAll(fd, file.bytes, static_cast<std::size_t>(opened.st_size))) {
      file.problem = problemOfLook(path, errno);
      // A failed read leaves no partial data behind.
      file.bytes.clear();
    }
  }
  close(fd);
  return file;
}

void reportOnce(const std::string& message) {
  // Never destroyed: a thread that reports while the program ends finds
  // them still there.
  static auto* mutex = new std::mutex;
  static auto* said = new std::set<std::string>;
  std::lock_guard lock(*mutex);
  // insert reports true only for a message not seen before.
  if (said->insert(message).second) {
    std::fprintf(stderr, "tavrel: %s\n", message.c_str());
  }
}

void reportUnusable(const std::string& path, const std::string& problem) {
  reportOnce("cannot use " + path + ": " + problem);
}

}  // namespace platform
