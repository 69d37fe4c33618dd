// The sound commands on SDL's disk audio driver: what the mixer plays is
// written to a file, and the tests look for sound or silence in it. A send
// returns before the sound thread acts, so the tests wait for the thread to
// settle before they let the sound play on.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mixer_sound.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// The mixer's default output: 44.1 kHz stereo 16-bit.
constexpr double kSamplesPerSecond = 44100.0 * 2;
constexpr double kBytesPerSecond = kSamplesPerSecond * 2;
constexpr int kLoud = 1000;

// One second of a loud piano A, as a standard MIDI file.
// clang-format off
const std::vector<unsigned char> kTune{
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // one track, 96 ticks a beat
    'M', 'T', 'r', 'k', 0, 0, 0, 16,
    0, 0xC0, 0,                   // piano
    0, 0x90, 69, 127,             // note on
    0x81, 0x40, 0x80, 69, 64,     // note off two beats later
    0, 0xFF, 0x2F, 0,             // end of track
};
// clang-format on

// Polls until the sound thread has carried out everything sent to it.
testing::AssertionResult settles(desktop::MixerSound& sound) {
  const auto deadline = Steady::now() + 30s;
  while (!sound.idle()) {
    if (Steady::now() > deadline) {
      return testing::AssertionFailure() << "the sound thread is still busy after 30 s";
    }
    std::this_thread::sleep_for(5ms);
  }
  return testing::AssertionSuccess();
}

// A sound file whose load hangs until the test lets it go: a named pipe. A
// helper opens its writing end as soon as a reader has opened it, and keeps
// it open without writing, so the reader waits in its read; at release, or
// 10 s after the reader came at the latest, it closes it and the reader
// sees an empty file.
class HangingFile {
 public:
  explicit HangingFile(fs::path path) : path_(std::move(path)) {
    created_ = mkfifo(path_.c_str(), 0600) == 0;
    holder_ = std::thread([this] { hold(); });
  }
  HangingFile(const HangingFile&) = delete;
  HangingFile& operator=(const HangingFile&) = delete;
  ~HangingFile() {
    release();
    holder_.join();
  }

  bool created() const { return created_; }

  // True once a reader hangs in the file; false where none came within 30 s.
  bool waitForReader() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 30s, [this] { return reader_; });
  }

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  void hold() {
    std::unique_lock lock(mutex_);
    const auto giveUp = Steady::now() + 30s;
    int writer = -1;
    // Without a reader, a non-blocking open of the writing end fails.
    while (created_ && !released_ && Steady::now() < giveUp &&
           (writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
      changed_.wait_for(lock, 5ms);
    }
    if (writer < 0) {
      return;
    }
    reader_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, 10s, [this] { return released_; });
    ::close(writer);
  }

  fs::path path_;
  bool created_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reader_ = false;
  bool released_ = false;
  std::thread holder_;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrel-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    output_ = folder_ / "output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    previous_ = fs::current_path();
    fs::current_path(folder_);  // the sound thread looks for files here
  }

  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // A sine tone made with sox; MP3 is what the game's chimes are.
  void makeTone(const std::string& name, double seconds) {
    const std::string command =
        "sox -n -r 44100 -c 2 " + name + " synth " + std::to_string(seconds) + " sine 880 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "sox could not write " << name;
  }

  void makeTune(const std::string& name) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(kTune.data()), static_cast<std::streamsize>(kTune.size()));
  }

  // Bytes that the disk driver has written so far.
  std::uintmax_t written() const {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(output_, error);
    return error ? 0 : size;
  }

  // Lets the sound play on until the disk driver has written that many more
  // seconds of audio. It writes in real time and falls behind on a busy
  // machine, so a sleep of that length could leave a sound cut short.
  testing::AssertionResult playsOn(double seconds) const {
    const std::uintmax_t wanted = written() + static_cast<std::uintmax_t>(seconds * kBytesPerSecond);
    const auto deadline = Steady::now() + 60s;
    while (written() < wanted) {
      if (Steady::now() > deadline) {
        return testing::AssertionFailure() << "under " << seconds << " s of audio written within 60 s";
      }
      std::this_thread::sleep_for(5ms);
    }
    return testing::AssertionSuccess();
  }

  // Seconds of loud output in what the disk driver wrote, from the byte
  // given on; call once the sound thread has ended and closed the device.
  double loudSeconds(std::uintmax_t from = 0) const {
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t loud = 0;
    for (std::size_t i = from / 2 * 2; i + 1 < bytes.size(); i += 2) {
      const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
      if (std::abs(sample) > kLoud) {
        ++loud;
      }
    }
    return static_cast<double>(loud) / kSamplesPerSecond;
  }

  fs::path folder_;
  fs::path output_;
  fs::path previous_;
};

TEST_F(SoundTest, PlaysAnMp3) {
  makeTone("tone.mp3", 0.5);
  {
    desktop::MixerSound sound;
    sound.start();
    sound.send("play \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(1));
  }
  EXPECT_GT(loudSeconds(), 0.3);
}

TEST_F(SoundTest, PlayingAgainAfterTheEndStartsFromTheBeginning) {
  makeTone("tone.mp3", 0.3);
  {
    desktop::MixerSound sound;
    sound.start();
    sound.send("play \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.6));
    sound.send("play \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.6));
  }
  EXPECT_GT(loudSeconds(), 0.45);
}

TEST_F(SoundTest, CloseStopsTheSound) {
  makeTone("tone.mp3", 3);
  std::uintmax_t closed = 0;
  {
    desktop::MixerSound sound;
    sound.start();
    sound.send("play \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.3));
    sound.send("close \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    // The close has acted: past the buffers that the mixer had filled before
    // it, the driver writes only silence.
    closed = written() + static_cast<std::uintmax_t>(0.2 * kBytesPerSecond);
    ASSERT_TRUE(playsOn(1));
  }
  EXPECT_GT(loudSeconds(), 0.1);
  EXPECT_EQ(loudSeconds(closed), 0.0);
}

// The game tune at the next Start, after the last game's end closed it.
TEST_F(SoundTest, ATuneClosedAndPlayedAgainStartsFromTheBeginning) {
  makeTune("tune.mid");
  {
    desktop::MixerSound sound;
    sound.start();
    sound.send("play \"tune.mid\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.4));
    sound.send("close \"tune.mid\"");
    sound.send("play \"tune.mid\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(1.5));
  }
  // The note sounds loud for 0.4 s once struck: it was struck twice.
  EXPECT_GT(loudSeconds(), 0.6);
}

TEST_F(SoundTest, ClosingAChimeLeavesTheTunePlaying) {
  makeTone("chime.mp3", 0.5);
  makeTune("tune.mid");
  {
    desktop::MixerSound sound;
    sound.start();
    sound.send("play \"tune.mid\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.1));
    sound.send("play \"chime.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.1));
    sound.send("close \"chime.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(1));
  }
  // The chime was cut after a tenth of a second: the rest is the tune.
  EXPECT_GT(loudSeconds(), 0.4);
}

TEST_F(SoundTest, IgnoresWhatItCannotPlay) {
  makeTone("tone.mp3", 0.5);
  std::ofstream("broken.mp3") << "not a sound";
  {
    desktop::MixerSound sound;
    sound.start();
    for (const char* command :
         {"play \"missing.mp3\"", "play \"broken.mp3\"", "close \"never-opened.mp3\"", "close \"tone.mp3\"", "", "play",
          "play tone.mp3", "play  \"tone.mp3\"", "stop \"tone.mp3\"", "play \"tone.mp3", "play \"\""}) {
      sound.send(command);
    }
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.6));
  }
  EXPECT_EQ(loudSeconds(), 0.0);

  // The sound still works after all that.
  {
    desktop::MixerSound sound;
    sound.start();
    sound.send("play \"missing.mp3\"");
    sound.send("play \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.8));
  }
  EXPECT_GT(loudSeconds(), 0.3);
}

TEST_F(SoundTest, WithoutAnAudioDeviceStaysSilentAndLeavesAudioUnused) {
  makeTone("tone.mp3", 0.5);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  desktop::MixerSound sound({"tone.mp3"});
  sound.start();
  sound.send("play \"tone.mp3\"");
  sound.send("close \"tone.mp3\"");
  ASSERT_TRUE(settles(sound));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The sound is in memory from the start: its file may go.
TEST_F(SoundTest, AFileDecodedAheadPlaysWithoutItsFile) {
  makeTone("tone.mp3", 0.5);
  {
    desktop::MixerSound sound({"tone.mp3"});
    sound.start();
    ASSERT_TRUE(settles(sound));
    fs::remove("tone.mp3");
    sound.send("play \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(1));
  }
  EXPECT_GT(loudSeconds(), 0.3);
}

TEST_F(SoundTest, SendReturnsAtOnceWhileALoadHangs) {
  makeTone("tone.mp3", 0.5);
  HangingFile hanging(folder_ / "hanging.mp3");
  ASSERT_TRUE(hanging.created());
  {
    desktop::MixerSound sound;
    sound.start();
    for (const char* command : {"play \"hanging.mp3\"", "play \"tone.mp3\""}) {
      const auto before = Steady::now();
      sound.send(command);
      EXPECT_LT(Steady::now() - before, 250ms) << command;
    }
    ASSERT_TRUE(hanging.waitForReader());
    EXPECT_FALSE(sound.idle());
    hanging.release();
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(1));
  }
  // Once the hanging load gave up, the tone queued behind it played.
  EXPECT_GT(loudSeconds(), 0.3);
}

// Commands queued together, behind a hanging load, act in the order sent.
TEST_F(SoundTest, CommandsActInTheOrderSent) {
  makeTone("tone.mp3", 3);
  struct Case {
    std::vector<const char*> commands;
    bool heard;
  };
  for (const Case& c : {Case{{"play \"tone.mp3\"", "close \"tone.mp3\""}, false},
                        Case{{"close \"tone.mp3\"", "play \"tone.mp3\""}, true}}) {
    SCOPED_TRACE(std::string(c.commands.front()) + ", then " + c.commands.back());
    HangingFile hanging(folder_ / "hanging.mp3");
    ASSERT_TRUE(hanging.created());
    {
      desktop::MixerSound sound;
      sound.start();
      sound.send("play \"hanging.mp3\"");
      ASSERT_TRUE(hanging.waitForReader());
      for (const char* command : c.commands) {
        sound.send(command);
      }
      hanging.release();
      ASSERT_TRUE(settles(sound));
      ASSERT_TRUE(playsOn(1));
    }
    fs::remove(folder_ / "hanging.mp3");
    if (c.heard) {
      EXPECT_GT(loudSeconds(), 0.7);
    } else {
      EXPECT_LT(loudSeconds(), 0.1);
    }
  }
}

TEST_F(SoundTest, StopLeavesAHangingDecodeBehindAtOnce) {
  HangingFile hanging(folder_ / "hanging.mp3");
  ASSERT_TRUE(hanging.created());
  desktop::MixerSound sound({"hanging.mp3"});
  sound.start();
  ASSERT_TRUE(hanging.waitForReader());
  const auto before = Steady::now();
  EXPECT_FALSE(sound.stop(100ms));
  EXPECT_LT(Steady::now() - before, 1s);
  hanging.release();
  // The decode gave up: now the thread ends, and stops in time.
  EXPECT_TRUE(sound.stop(30s));
}

}  // namespace
