// The sound interpreter on SDL's disk audio driver: what the mixer plays is
// written to a file, and the tests look for sound or silence in it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/mixer_sound.h"

namespace {

namespace fs = std::filesystem;

// The mixer's default output: 44.1 kHz stereo 16-bit.
constexpr double kSamplesPerSecond = 44100.0 * 2;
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
    fs::current_path(folder_);  // the interpreter looks for files here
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

  // Seconds of loud output in what the disk driver wrote; call once the
  // interpreter is gone and the device closed.
  double loudSeconds() const {
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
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
    sound.send("play \"tone.mp3\"");
    SDL_Delay(1000);
  }
  EXPECT_GT(loudSeconds(), 0.3);
}

TEST_F(SoundTest, PlayingAgainAfterTheEndStartsFromTheBeginning) {
  makeTone("tone.mp3", 0.3);
  {
    desktop::MixerSound sound;
    sound.send("play \"tone.mp3\"");
    SDL_Delay(600);
    sound.send("play \"tone.mp3\"");
    SDL_Delay(600);
  }
  EXPECT_GT(loudSeconds(), 0.45);
}

TEST_F(SoundTest, CloseStopsTheSound) {
  makeTone("tone.mp3", 3);
  {
    desktop::MixerSound sound;
    sound.send("play \"tone.mp3\"");
    SDL_Delay(300);
    sound.send("close \"tone.mp3\"");
    SDL_Delay(1000);
  }
  const double loud = loudSeconds();
  EXPECT_GT(loud, 0.1);
  EXPECT_LT(loud, 0.8);
}

TEST_F(SoundTest, ClosingAChimeLeavesTheTunePlaying) {
  makeTone("chime.mp3", 0.5);
  makeTune("tune.mid");
  {
    desktop::MixerSound sound;
    sound.send("play \"tune.mid\"");
    SDL_Delay(100);
    sound.send("play \"chime.mp3\"");
    SDL_Delay(100);
    sound.send("close \"chime.mp3\"");
    SDL_Delay(1000);
  }
  // The chime was cut after a tenth of a second: the rest is the tune.
  EXPECT_GT(loudSeconds(), 0.4);
}

TEST_F(SoundTest, IgnoresWhatItCannotPlay) {
  makeTone("tone.mp3", 0.5);
  std::ofstream("broken.mp3") << "not a sound";
  {
    desktop::MixerSound sound;
    for (const char* command :
         {"play \"missing.mp3\"", "play \"broken.mp3\"", "close \"never-opened.mp3\"", "close \"tone.mp3\"", "", "play",
          "play tone.mp3", "play  \"tone.mp3\"", "stop \"tone.mp3\"", "play \"tone.mp3", "play \"\""}) {
      sound.send(command);
    }
    SDL_Delay(600);
  }
  EXPECT_EQ(loudSeconds(), 0.0);

  // The interpreter still works after all that.
  {
    desktop::MixerSound sound;
    sound.send("play \"missing.mp3\"");
    sound.send("play \"tone.mp3\"");
    SDL_Delay(800);
  }
  EXPECT_GT(loudSeconds(), 0.3);
}

TEST_F(SoundTest, WithoutAnAudioDeviceStaysSilentAndLeavesAudioUnused) {
  makeTone("tone.mp3", 0.5);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  desktop::MixerSound sound;
  sound.send("play \"tone.mp3\"");
  sound.send("close \"tone.mp3\"");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
