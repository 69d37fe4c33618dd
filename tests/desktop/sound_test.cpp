// The sound commands on SDL's disk audio driver: what the mixer plays is
// written to a file, and the tests look for sound or silence in it. A send
// returns before the sound thread acts, so the tests wait for the thread to
// settle before they let the sound play on.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sound_thread.h"
#include "unusable_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// The mixer's default output: 44.1 kHz stereo 16-bit.
constexpr double kSamplesPerSecond = 44100.0 * 2;
constexpr double kBytesPerSecond = kSamplesPerSecond * 2;
constexpr int kLoud = 1000;
// Seconds of a chime longer than the mixer decodes.
constexpr double kChimeTooLong = 130;
// The most a chime decodes to: 120 s of the mixer's output.
constexpr double kChimeCapBytes = 120 * kBytesPerSecond;
constexpr std::uintmax_t kMiB = 1024 * 1024;
// What is said of a chime that decodes to more.
constexpr const char* kDecodesTooLong = "decodes to more than 120 s of sound; a chime may play for 120 s at most";

// sox's MP3 at 8 kbit/s, 8 kHz mono (MPEG 2.5 layer III): every frame is 72
// bytes with the same header, and plays 576 samples, 72 ms.
constexpr const char* kLowRate = "-r 8000 -c 1 -C 8";
constexpr std::size_t kLowFrameBytes = 72;
constexpr double kLowFrameSeconds = 0.072;
constexpr unsigned char kLowFrameHeader[] = {0xFF, 0xE3, 0x18, 0xC4};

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

// Twenty seconds of a loud organ A, which sounds for as long as it is held.
const std::vector<unsigned char> kHeldTune{
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
    'M', 'T', 'r', 'k', 0, 0, 0, 16,
    0, 0xC0, 19,                  // church organ
    0, 0x90, 69, 127,             // note on
    0x9E, 0x00, 0x80, 69, 64,     // note off 40 beats later
    0, 0xFF, 0x2F, 0,             // end of track
};
// clang-format on

std::vector<unsigned char> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The process's peak resident memory since it started, or since the last
// resetPeakResident(), in bytes.
std::uintmax_t peakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      std::uintmax_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

// Starts the peak afresh from the memory resident now.
bool resetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return clear.good();
}

// Polls until the sound thread has carried out everything sent to it.
testing::AssertionResult settles(desktop::SoundThread& sound) {
  const auto deadline = Steady::now() + 30s;
  while (!sound.idle()) {
    if (Steady::now() > deadline) {
      return testing::AssertionFailure() << "the sound thread is still busy after 30 s";
    }
    std::this_thread::sleep_for(5ms);
  }
  return testing::AssertionSuccess();
}

// An audio device that hangs until the test lets it go: SDL's disk driver
// writing into a named pipe, whose open waits for a reader, so the sound
// thread waits in opening the device. At release a reader comes, and copies
// what the device writes to `output` for the test to listen to.
class HangingDevice {
 public:
  HangingDevice(fs::path pipe, fs::path output) : pipe_(std::move(pipe)), output_(std::move(output)) {
    created_ = mkfifo(pipe_.c_str(), 0600) == 0;
    setenv("SDL_DISKAUDIOFILE", pipe_.c_str(), 1);
  }
  HangingDevice(const HangingDevice&) = delete;
  HangingDevice& operator=(const HangingDevice&) = delete;
  // Once the device has been closed, or was never opened.
  ~HangingDevice() {
    release();
    ending_ = true;
    reader_.join();
    fs::remove(pipe_);
  }

  bool created() const { return created_; }

  void release() {
    if (!reader_.joinable()) {
      reader_ = std::thread([this] { copy(); });
    }
  }

 private:
  // Opening without waiting lets a waiting device open at once. The copy
  // ends when the device has come and gone, or at the end where it never came.
  // At the end it no longer waits for more: it takes what the pipe holds and
  // stops, since a device left open for the program's end writes on for ever.
  void copy() {
    const int fd = open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
      return;
    }
    std::ofstream out(output_, std::ios::binary);
    std::vector<char> buffer(1 << 16);
    for (;;) {
      pollfd ready{fd, POLLIN, 0};
      const int events = poll(&ready, 1, ending_ ? 0 : 50);
      if (events > 0 && (ready.revents & POLLIN)) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got > 0) {
          out.write(buffer.data(), got);
          continue;
        }
      }
      if ((events > 0 && (ready.revents & POLLHUP)) || (events == 0 && ending_)) {
        break;
      }
    }
    ::close(fd);
  }

  fs::path pipe_;
  fs::path output_;
  bool created_ = false;
  std::atomic<bool> ending_ = false;
  std::thread reader_;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrel-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = fs::canonical(pattern);  // as the sound thread names its files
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
  void makeTone(const std::string& name, double seconds, const std::string& format = "-r 44100 -c 2") {
    const std::string command =
        "sox -n " + format + " " + name + " synth " + std::to_string(seconds) + " sine 880 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "sox could not write " << name;
  }

  void makeTune(const std::string& name, const std::vector<unsigned char>& tune = kTune) { write(name, tune); }

  // An MP3 whose header lies: a Xing frame that claims 100 frames (7.2 s),
  // then the frames of a short tone over and over, `seconds` of them.
  void makeLyingChime(const std::string& name, double seconds) {
    makeTone("frames.mp3", 2, kLowRate);
    const std::vector<unsigned char> tone = bytesOf("frames.mp3");
    ASSERT_FALSE(tone.empty());
    ASSERT_EQ(tone.size() % kLowFrameBytes, 0u) << "sox's frames are not all 72 bytes";
    ASSERT_TRUE(std::equal(std::begin(kLowFrameHeader), std::end(kLowFrameHeader), tone.begin()))
        << "sox's frames are not of 8 kbit/s at 8 kHz mono";
    // The tag follows the frame's header and its 9 bytes of side
    // information; its flags say that the frame count follows.
    std::vector<unsigned char> chime(kLowFrameBytes, 0);
    std::copy(std::begin(kLowFrameHeader), std::end(kLowFrameHeader), chime.begin());
    const unsigned char tag[] = {'X', 'i', 'n', 'g', 0, 0, 0, 1, 0, 0, 0, 100};
    std::copy(std::begin(tag), std::end(tag), chime.begin() + 13);
    const std::size_t toneFrames = tone.size() / kLowFrameBytes;
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds / kLowFrameSeconds); ++i) {
      const auto frame = tone.begin() + static_cast<std::ptrdiff_t>(i % toneFrames * kLowFrameBytes);
      chime.insert(chime.end(), frame, frame + kLowFrameBytes);
    }
    write(name, chime);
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

  // Plays the files on a sound thread of its own and lets the sound play on
  // for that many seconds; then the thread ends and closes the device.
  testing::AssertionResult playsAlone(std::initializer_list<std::string> files, double seconds) const {
    desktop::SoundThread sound;
    sound.start();
    for (const std::string& file : files) {
      sound.send("play \"" + file + "\"");
    }
    if (testing::AssertionResult settled = settles(sound); !settled) {
      return settled;
    }
    return playsOn(seconds);
  }

  // Polls until the sound thread has carried out everything sent to it, as
  // settles() does, and notes the longest time meanwhile that the disk
  // driver wrote nothing.
  testing::AssertionResult settlesWhileWriting(desktop::SoundThread& sound, Steady::duration& longestStall) const {
    const auto deadline = Steady::now() + 60s;
    std::uintmax_t size = written();
    auto grown = Steady::now();
    longestStall = {};
    while (!sound.idle()) {
      if (Steady::now() > deadline) {
        return testing::AssertionFailure() << "the sound thread is still busy after 60 s";
      }
      std::this_thread::sleep_for(1ms);
      const auto now = Steady::now();
      if (const std::uintmax_t nowWritten = written(); nowWritten != size) {
        size = nowWritten;
        grown = now;
      }
      longestStall = std::max(longestStall, now - grown);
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
  ASSERT_TRUE(playsAlone({"tone.mp3"}, 1));
  EXPECT_GT(loudSeconds(), 0.3);
}

TEST_F(SoundTest, PlayingAgainAfterTheEndStartsFromTheBeginning) {
  makeTone("tone.mp3", 0.3);
  {
    desktop::SoundThread sound;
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
    desktop::SoundThread sound;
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
    desktop::SoundThread sound;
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
    desktop::SoundThread sound;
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
    desktop::SoundThread sound;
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
    desktop::SoundThread sound;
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
  desktop::SoundThread sound({"tone.mp3"});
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
    desktop::SoundThread sound({"tone.mp3"});
    sound.start();
    ASSERT_TRUE(settles(sound));
    fs::remove("tone.mp3");
    sound.send("play \"tone.mp3\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(1));
  }
  EXPECT_GT(loudSeconds(), 0.3);
}

TEST_F(SoundTest, SendReturnsAtOnceWhileTheDeviceHangs) {
  makeTone("tone.mp3", 0.5);
  {
    HangingDevice device(folder_ / "device", output_);
    ASSERT_TRUE(device.created());
    desktop::SoundThread sound({"tone.mp3"});
    sound.start();
    for (const char* command : {"play \"tone.mp3\"", "close \"tone.mp3\"", "play \"tone.mp3\""}) {
      const auto before = Steady::now();
      sound.send(command);
      EXPECT_LT(Steady::now() - before, 250ms) << command;
    }
    EXPECT_FALSE(sound.idle());
    device.release();
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(1));
  }
  // Once the device opened, the commands queued meanwhile played the tone.
  EXPECT_GT(loudSeconds(), 0.3);
}

// Commands queued together, behind a hanging device, act in the order sent.
TEST_F(SoundTest, CommandsActInTheOrderSent) {
  makeTone("tone.mp3", 3);
  struct Case {
    std::vector<const char*> commands;
    bool heard;
  };
  for (const Case& c : {Case{{"play \"tone.mp3\"", "close \"tone.mp3\""}, false},
                        Case{{"close \"tone.mp3\"", "play \"tone.mp3\""}, true}}) {
    SCOPED_TRACE(std::string(c.commands.front()) + ", then " + c.commands.back());
    {
      HangingDevice device(folder_ / "device", output_);
      ASSERT_TRUE(device.created());
      desktop::SoundThread sound;
      sound.start();
      for (const char* command : c.commands) {
        sound.send(command);
      }
      device.release();
      ASSERT_TRUE(settles(sound));
      ASSERT_TRUE(playsOn(1));
    }
    if (c.heard) {
      EXPECT_GT(loudSeconds(), 0.7);
    } else {
      EXPECT_LT(loudSeconds(), 0.1);
    }
  }
}

TEST_F(SoundTest, StopLeavesAHangingDeviceBehindAtOnce) {
  HangingDevice device(folder_ / "device", output_);
  ASSERT_TRUE(device.created());
  desktop::SoundThread sound;
  sound.start();
  const auto before = Steady::now();
  sound.stop();
  EXPECT_FALSE(sound.awaitEnd(Steady::now() + 100ms));
  EXPECT_LT(Steady::now() - before, 1s);
  device.release();
  // The device opened: now the thread ends, and in time.
  EXPECT_TRUE(sound.awaitEnd(Steady::now() + 30s));
}

// Whatever lies where a sound file should be, no decoder sees it, nothing
// waits, and the file is named once on stderr, however often it is played.
TEST_F(SoundTest, RefusesWhatIsNoSoundFileAndSaysSoOnce) {
  for (const char* extension : {".mid", ".mp3"}) {
    for (const test::UnusableKind& kind : test::unusableKinds) {
      const fs::path file = folder_ / (std::string(kind.name) + extension);
      SCOPED_TRACE(file.filename().string());
      kind.make(file);
      const std::string play = "play \"" + file.filename().string() + "\"";
      testing::internal::CaptureStderr();
      {
        desktop::SoundThread sound({file.filename()});
        sound.start();
        sound.send(play);
        sound.send(play);
        EXPECT_TRUE(settles(sound));
      }
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(test::occurrences(said, test::unusableLine(file, kind.problem)), 1) << said;
    }
  }
}

// A file that could not be used is not read again at every cue, only once it
// has changed: the second problem is said only after the file's time moved.
TEST_F(SoundTest, AFileThatFailedIsTriedAgainOnlyOnceItChanges) {
  makeTone("long.mp3", kChimeTooLong);
  const std::string garbage(fs::file_size("long.mp3"), 'x');
  std::ofstream("chime.mp3", std::ios::binary) << garbage;
  const auto failedAt = fs::last_write_time("chime.mp3");
  const std::string tooLong =
      test::unusableLine(folder_ / "chime.mp3", "plays for 130 s; a chime may play for 120 s at most");
  testing::internal::CaptureStderr();
  std::string said;
  {
    desktop::SoundThread sound;
    sound.start();
    sound.send("play \"chime.mp3\"");
    EXPECT_TRUE(settles(sound));
    // The long chime in its place, its size and time as the garbage's were.
    fs::copy_file("long.mp3", "chime.mp3", fs::copy_options::overwrite_existing);
    fs::last_write_time("chime.mp3", failedAt);
    sound.send("play \"chime.mp3\"");
    EXPECT_TRUE(settles(sound));
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::occurrences(said, test::unusableLine(folder_ / "chime.mp3", "cannot be decoded")), 1) << said;
    EXPECT_EQ(test::occurrences(said, tooLong), 0) << said;

    testing::internal::CaptureStderr();
    fs::last_write_time("chime.mp3", failedAt + 1s);
    sound.send("play \"chime.mp3\"");
    EXPECT_TRUE(settles(sound));
  }
  said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(test::occurrences(said, tooLong), 1) << said;
  // Refused before it was decoded: it never played.
  EXPECT_EQ(loudSeconds(), 0.0);
}

// A chime whose header claims 7 s while its frames play for 1000 s, played
// while the game tune plays: the decode stops at the cap, the memory it
// takes stays within the cap, and the tune plays on through it.
TEST_F(SoundTest, ALyingChimeIsRefusedAtTheCapWhileTheTunePlaysOn) {
  ASSERT_NO_FATAL_FAILURE(makeLyingChime("lying.mp3", 1000));
  makeTune("tune.mid", kHeldTune);
  std::uintmax_t decodeStart = 0;
  std::uintmax_t before = 0;
  std::uintmax_t peak = 0;
  Steady::duration stall{};
  testing::internal::CaptureStderr();
  {
    desktop::SoundThread sound;
    sound.start();
    sound.send("play \"tune.mid\"");
    ASSERT_TRUE(settles(sound));
    ASSERT_TRUE(playsOn(0.2));
    ASSERT_TRUE(resetPeakResident());
    before = peakResidentBytes();
    decodeStart = written();
    sound.send("play \"lying.mp3\"");
    ASSERT_TRUE(settlesWhileWriting(sound, stall));
    peak = peakResidentBytes();
    ASSERT_TRUE(playsOn(0.5));
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(test::occurrences(said, test::unusableLine(folder_ / "lying.mp3", kDecodesTooLong)), 1) << said;
  EXPECT_LT(static_cast<double>(peak - before), kChimeCapBytes + 8 * kMiB);
  // The device wrote its buffers on while the chime decoded.
  EXPECT_LT(stall, 1s);
  EXPECT_GT(loudSeconds(decodeStart), 0.4);
}

// The cap is on the sound decoded, not on the header's claim of 7 s: a
// chime plays when its frames play for less than the cap, and is refused
// when they play for more.
TEST_F(SoundTest, AChimeIsKeptUpToTheCapWhateverItsHeaderClaims) {
  struct Case {
    double seconds;
    bool kept;
  };
  for (const Case& c : {Case{110, true}, Case{kChimeTooLong, false}}) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s of frames");
    ASSERT_NO_FATAL_FAILURE(makeLyingChime("chime.mp3", c.seconds));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(playsAlone({"chime.mp3"}, 0.5));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::occurrences(said, test::unusableLine(folder_ / "chime.mp3", kDecodesTooLong)), c.kept ? 0 : 1)
        << said;
    if (c.kept) {
      EXPECT_GT(loudSeconds(), 0.3);
    } else {
      EXPECT_EQ(loudSeconds(), 0.0);
    }
  }
}

// What is no MP3 is not taken for sound, whatever its name: noise, a MIDI
// tune, or the start of a real MP3 followed by noise. The decoder finds no
// frame in it, or loses the frames in the noise, and says so.
TEST_F(SoundTest, AChimeThatIsNoMp3IsRefusedAsUndecodable) {
  makeTone("tone.mp3", 0.5);
  std::mt19937 random(2024);
  std::vector<unsigned char> noise(kMiB);
  for (unsigned char& byte : noise) {
    byte = static_cast<unsigned char>(random());
  }
  std::vector<unsigned char> spoilt = bytesOf("tone.mp3");
  spoilt.resize(1000);
  spoilt.insert(spoilt.end(), noise.begin(), noise.begin() + 64 * 1024);
  write("noise.mp3", noise);
  write("tune.mp3", kTune);
  write("spoilt.mp3", spoilt);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(playsAlone({"noise.mp3", "tune.mp3", "spoilt.mp3"}, 0.5));
  const std::string said = testing::internal::GetCapturedStderr();
  for (const char* file : {"noise.mp3", "tune.mp3", "spoilt.mp3"}) {
    EXPECT_EQ(test::occurrences(said, test::unusableLine(folder_ / file, "cannot be decoded (")), 1) << file << said;
  }
  EXPECT_EQ(loudSeconds(), 0.0);
}

// Two MP3s joined into one file, of different rates and channels: each
// stream is converted as it comes, and the chime plays both.
TEST_F(SoundTest, AChimeOfJoinedStreamsPlaysThemAll) {
  makeTone("first.mp3", 0.5);
  makeTone("second.mp3", 2, kLowRate);
  std::vector<unsigned char> joined = bytesOf("first.mp3");
  const std::vector<unsigned char> second = bytesOf("second.mp3");
  joined.insert(joined.end(), second.begin(), second.end());
  write("joined.mp3", joined);
  ASSERT_TRUE(playsAlone({"joined.mp3"}, 3));
  EXPECT_GT(loudSeconds(), 2.0);
}

}  // namespace
