// The desktop opener, run for real against a stand-in xdg-open put first on
// PATH that records its folder, its arguments (each byte for byte) and the
// files it inherited.
#include "opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Record {
  std::string folder;
  std::vector<std::string> arguments;
  std::string openFiles;  // the files it passes on, as `ls -l /proc/self/fd` sees them
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// True where the test process has no child at all, running or defunct.
bool noChildren() {
  int status = 0;
  return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrel-opener-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = fs::canonical(pattern);
    fs::create_directory(dir_ / "bin");
    fs::create_directory(dir_ / "empty");
    // The test runs in a folder of its own, so a payload that ran would
    // leave its marker here, where the test looks for it.
    fs::create_directory(dir_ / "here");
    before_ = fs::current_path();
    fs::current_path(dir_ / "here");
    record_ = dir_ / "record";
    // clang-format off
    writeFile(dir_ / "bin" / "xdg-open",
              "#!/bin/sh\n"
              "rec='" + record_.string() + "'\n"
              "mkdir \"$rec.tmp\" || exit 1\n"
              "pwd -P > \"$rec.tmp/folder\"\n"
              "ls -l /proc/self/fd > \"$rec.tmp/fds\"\n"
              "i=0\n"
              "for a in \"$@\"; do i=$((i+1)); printf '%s' \"$a\" > \"$rec.tmp/$i\"; done\n"
              "mv \"$rec.tmp\" \"$rec\"\n");
    // clang-format on
    fs::permissions(dir_ / "bin" / "xdg-open", fs::perms::owner_all);

    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
  }

  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::current_path(before_);
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // The stand-in's record of one launch, once it has finished; empty where
  // none came within the wait.
  std::optional<Record> takeRecord(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!fs::exists(record_)) {
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Record record;
    record.folder = readFile(record_ / "folder");
    record.openFiles = readFile(record_ / "fds");
    if (!record.folder.empty() && record.folder.back() == '\n') record.folder.pop_back();
    for (int i = 1; fs::exists(record_ / std::to_string(i)); ++i) {
      record.arguments.push_back(readFile(record_ / std::to_string(i)));
    }
    fs::remove_all(record_);
    return record;
  }

  // Opens and checks the common outcome of an accepted launch: a result
  // above 32, no child left behind, the opener run exactly once.
  Record openAccepted(const std::string& file, const char* directory = nullptr, const char* parameters = nullptr) {
    const std::int32_t result = opener_.execute(0x7A7, "open", file, parameters, directory, 1);
    EXPECT_GT(result, 32) << file;
    EXPECT_TRUE(noChildren()) << file;
    const auto record = takeRecord();
    EXPECT_TRUE(record.has_value()) << file;
    EXPECT_TRUE(noChildren()) << file;
    return record.value_or(Record{});
  }

  platform::DesktopOpener opener_;
  fs::path before_;
  fs::path dir_;
  fs::path record_;
  std::string oldPath_;
};

TEST_F(Opener, HandsAnExistingFileOnAsOneArgument) {
  const fs::path readme = dir_ / "my games" / "お読みください.txt";
  fs::create_directory(dir_ / "my games");
  writeFile(readme, "read me");
  // Parameters have no place with a document: they are not handed on.
  const Record record = openAccepted(readme.string(), nullptr, "--help");
  EXPECT_EQ(record.arguments, std::vector<std::string>{readme.string()});
}

// The game holds files open without close-on-exec (SDL_ttf's fonts among
// them): none of them may reach the opener, or the editor or browser that it
// starts and that outlives the game.
TEST_F(Opener, OpenerInheritsOnlyTheStandardStreams) {
  const fs::path font = dir_ / "held-font.ttf";
  writeFile(font, "font");
  const int held = open(font.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  writeFile(dir_ / "plain.txt", "");
  const Record record = openAccepted((dir_ / "plain.txt").string());
  close(held);
  close(pipeEnds[0]);
  close(pipeEnds[1]);

  // Lines "... FD -> TARGET"; besides the standard streams, ls holds only the
  // folder that it lists.
  std::istringstream lines(record.openFiles);
  int listed = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const std::string target = line.substr(arrow + 4);
    const int fd = std::stoi(line.substr(line.rfind(' ', arrow - 1) + 1));
    const bool listedFolder = target.starts_with("/proc/") && target.ends_with("/fd");
    EXPECT_TRUE(fd <= 2 || listedFolder) << record.openFiles;
    ++listed;
  }
  EXPECT_GE(listed, 3) << record.openFiles;  // the listing came through
}

TEST_F(Opener, HostileNameReachesTheOpenerUnchangedAndRunsNothingElse) {
  const std::string name = "it's \"q\" $(touch marker) `touch marker`; touch marker & |x\n>y *.txt";
  writeFile(dir_ / name, "text");
  const std::string folder = dir_.string();
  const Record record = openAccepted((dir_ / name).string(), folder.c_str());
  EXPECT_EQ(record.arguments, std::vector<std::string>{(dir_ / name).string()});
  EXPECT_EQ(record.folder, folder);
  EXPECT_FALSE(fs::exists(dir_ / "marker"));
  EXPECT_FALSE(fs::exists(dir_ / "here" / "marker"));
}

TEST_F(Opener, RelativeNameIsHandedOnAbsoluteSoItIsNoOption) {
  writeFile(dir_ / "here" / "--help", "not an option");
  const Record record = openAccepted("--help");
  EXPECT_EQ(record.arguments, std::vector<std::string>{(dir_ / "here" / "--help").string()});
}

TEST_F(Opener, WebAddressesAreHandedOnUnchanged) {
  const std::string marker = (dir_ / "marker").string();
  for (const std::string& address :
       {std::string("https://tavrel.example.org/"), "http://example.org/a b?q='x'&r=$(touch " + marker + ")",
        "https://example.org/`touch " + marker + "`;touch " + marker, std::string("mailto:someone@example.org"),
        std::string("file:///no/such/file.txt")}) {
    const Record record = openAccepted(address);
    EXPECT_EQ(record.arguments, std::vector<std::string>{address});
  }
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(Opener, WorkingFolderIsUsedOnlyWhereItExists) {
  fs::create_directory(dir_ / "work");
  writeFile(dir_ / "plain.txt", "");
  const std::string file = (dir_ / "plain.txt").string();
  const std::string here = fs::canonical(fs::current_path()).string();
  const std::string work = (dir_ / "work").string();
  const std::string missing = (dir_ / "missing").string();
  const std::pair<const char*, std::string> cases[] = {
      {work.c_str(), work}, {missing.c_str(), here}, {file.c_str(), here}, {"", here}, {nullptr, here}};
  for (const auto& [directory, expected] : cases) {
    EXPECT_EQ(openAccepted(file, directory).folder, expected) << (directory ? directory : "(none)");
  }
}

TEST_F(Opener, RefusedRequestsStartNothing) {
  writeFile(dir_ / "plain.txt", "");
  const std::string existing = (dir_ / "plain.txt").string();
  struct Case {
    const char* verb;
    std::string file;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"open", (dir_ / "missing.txt").string(), platform::kOpenFileNotFound},
      {"open", "missing.txt", platform::kOpenFileNotFound},
      {"open", "", platform::kOpenFileNotFound},
      {"open", existing + std::string(1, '\0') + ".bak", platform::kOpenFileNotFound},
      {"edit", existing, platform::kOpenNoAssociation},
      {"print", existing, platform::kOpenNoAssociation},
      {nullptr, existing, platform::kOpenNoAssociation},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(opener_.execute(0, c.verb, c.file, nullptr, nullptr, 1), c.expected)
        << (c.verb ? c.verb : "(none)") << " " << c.file;
  }
  fs::create_symlink(dir_ / "gone.txt", dir_ / "dangling.txt");
  EXPECT_EQ(opener_.execute(0, "open", (dir_ / "dangling.txt").string(), nullptr, nullptr, 1),
            platform::kOpenFileNotFound);

  EXPECT_FALSE(takeRecord(std::chrono::milliseconds(300)).has_value());
  EXPECT_TRUE(noChildren());
}

TEST_F(Opener, MissingOpenerIsRefusedWithoutAChildLeft) {
  writeFile(dir_ / "plain.txt", "");
  setenv("PATH", (dir_ / "empty").string().c_str(), 1);
  const std::int32_t result = opener_.execute(0, "open", (dir_ / "plain.txt").string(), nullptr, nullptr, 1);
  EXPECT_LE(result, 32);
  EXPECT_EQ(result, platform::kOpenNoAssociation);
  EXPECT_TRUE(noChildren());
  EXPECT_LE(opener_.execute(0, "open", "https://tavrel.example.org/", nullptr, nullptr, 1), 32);
}

}  // namespace
