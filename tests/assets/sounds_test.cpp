// The four sounds beside the program: the MIDI tunes are well-formed and as
// long as the game needs them, and every sound actually makes a noise when
// SDL2_mixer plays it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::string programFile(const std::string& name) { return std::string(TAVREL_PROGRAM_DIR) + "/" + name; }

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

uint32_t be(const Bytes& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + i);
  return v;
}

// What a Standard MIDI File amounts to once played.
struct Song {
  double seconds = 0;      // until the last End of Track
  std::set<int> channels;  // channels that play notes
};

// Walks every track of a format 0/1 file, keeping a tempo map so the length
// comes out in seconds as a player would time it.
Song parseMidi(const Bytes& f) {
  Song song;
  EXPECT_EQ(be(f, 0, 4), 0x4d546864u) << "no MThd";
  EXPECT_EQ(be(f, 4, 4), 6u);
  const unsigned format = be(f, 8, 2), tracks = be(f, 10, 2), division = be(f, 12, 2);
  EXPECT_LE(format, 1u);
  EXPECT_GE(tracks, 1u);
  EXPECT_TRUE(division > 0 && division < 0x8000) << "expects ticks per quarter note";
  if (division == 0 || division >= 0x8000) return song;

  std::map<uint64_t, uint32_t> tempo{{0, 500000}};  // tick -> microseconds per quarter
  uint64_t lastTick = 0;
  size_t at = 14;
  for (unsigned t = 0; t < tracks; ++t) {
    EXPECT_EQ(be(f, at, 4), 0x4d54726bu) << "track " << t << " has no MTrk";
    const size_t end = at + 8 + be(f, at + 4, 4);
    EXPECT_LE(end, f.size());
    at += 8;
    uint64_t tick = 0;
    int status = 0;
    bool ended = false;
    while (at < end && !ended) {
      uint32_t delta = 0;
      do delta = delta << 7 | (f.at(at) & 0x7f);
      while (f.at(at++) & 0x80);
      tick += delta;
      if (f.at(at) & 0x80) status = f.at(at++);
      if (status == 0xff) {
        const int kind = f.at(at++);
        uint32_t length = 0;
        do length = length << 7 | (f.at(at) & 0x7f);
        while (f.at(at++) & 0x80);
        if (kind == 0x51) tempo[tick] = be(f, at, 3);
        if (kind == 0x2f) ended = true;
        at += length;
      } else if (status == 0xf0 || status == 0xf7) {
        uint32_t length = 0;
        do length = length << 7 | (f.at(at) & 0x7f);
        while (f.at(at++) & 0x80);
        at += length;
      } else {
        const int kind = status & 0xf0;
        if (kind == 0x90 && f.at(at + 1) > 0) song.channels.insert(status & 0x0f);
        at += (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
      }
    }
    EXPECT_TRUE(ended) << "track " << t << " lacks End of Track";
    lastTick = std::max(lastTick, tick);
    at = end;
  }

  uint64_t from = 0;
  uint32_t rate = 500000;
  for (const auto& [tick, usec] : tempo) {
    if (tick >= lastTick) break;
    song.seconds += double(tick - from) * rate / division / 1e6;
    from = tick;
    rate = usec;
  }
  song.seconds += double(lastTick - from) * rate / division / 1e6;
  return song;
}

struct Tune {
  const char* file;
  double minSeconds, maxSeconds;
};

class TuneTest : public testing::TestWithParam<Tune> {};

TEST_P(TuneTest, IsAStandardMidiFileOfTheRightLength) {
  const Tune& tune = GetParam();
  const Bytes bytes = readFile(programFile(tune.file));
  ASSERT_GE(bytes.size(), 22u) << tune.file;
  const Song song = parseMidi(bytes);
  RecordProperty("seconds", std::to_string(song.seconds));
  EXPECT_GE(song.seconds, tune.minSeconds);
  EXPECT_LE(song.seconds, tune.maxSeconds);
  EXPECT_GE(song.channels.size(), 3u) << "a tune with accompaniment plays on several channels";
}

INSTANTIATE_TEST_SUITE_P(Tunes, TuneTest,
                         testing::Values(Tune{"tavrelgame1.mid", 50, 70}, Tune{"tavrelgame2.mid", 10, 20}),
                         [](const testing::TestParamInfo<Tune>& param) {
                           return param.index == 0 ? std::string("game") : std::string("victory");
                         });

TEST(GameTune, HasDrumsOnChannelTen) {
  const Song song = parseMidi(readFile(programFile("tavrelgame1.mid")));
  EXPECT_TRUE(song.channels.count(9)) << "no percussion";
}

// Opens SDL's disk audio driver, which writes whatever the mixer plays to a
// file in real time instead of a sound card; the file lies in a folder of the
// test's own.
class Mixer : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "tavrel-audio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    folder_ = pattern;
    output_ = folder_ + "/output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    setenv("SDL_SOUNDFONTS", TAVREL_SOUNDFONT, 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_MID);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    std::filesystem::remove_all(folder_);
  }

  // Bytes the disk driver has written so far.
  std::uintmax_t written() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(output_, error);
    return error ? 0 : size;
  }

  static constexpr int kRate = 44100;
  static constexpr std::uintmax_t kBytesPerSecond = std::uintmax_t(kRate) * 4;
  std::string folder_;
  std::string output_;
};

struct Level {
  double peak = 0, rms = 0;  // of full scale
};

Level level(const Sint16* samples, size_t count) {
  Level l;
  double sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const double s = std::abs(samples[i]) / 32768.0;
    l.peak = std::max(l.peak, s);
    sum += s * s;
  }
  l.rms = count ? std::sqrt(sum / count) : 0;
  return l;
}

struct Effect {
  const char* file;
  double minSeconds, maxSeconds;
};

class EffectTest : public Mixer, public testing::WithParamInterface<Effect> {};

TEST_P(EffectTest, DecodesToAudibleSoundOfTheRightLength) {
  const Effect& e = GetParam();
  Mix_Chunk* chunk = Mix_LoadWAV(programFile(e.file).c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const size_t samples = chunk->alen / sizeof(Sint16);
  const double seconds = double(samples) / 2 / kRate;
  const Level l = level(reinterpret_cast<const Sint16*>(chunk->abuf), samples);
  Mix_FreeChunk(chunk);
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("peak", std::to_string(l.peak));
  RecordProperty("rms", std::to_string(l.rms));
  EXPECT_GE(seconds, e.minSeconds);
  EXPECT_LE(seconds, e.maxSeconds);
  EXPECT_GT(l.peak, 0.3);
  EXPECT_GT(l.rms, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTest,
                         testing::Values(Effect{"tavrelin.mp3", 0.2, 0.99}, Effect{"lose1.mp3", 1.0, 3.0}),
                         [](const testing::TestParamInfo<Effect>& param) {
                           return param.index == 0 ? std::string("in") : std::string("lose");
                         });

class TuneSoundTest : public Mixer, public testing::WithParamInterface<const char*> {};

TEST_P(TuneSoundTest, PlaysThroughTheSoundfont) {
  Mix_Music* music = Mix_LoadMUS(programFile(GetParam()).c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  ASSERT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();
  // The driver has written silence since the device opened, for as long as
  // the tune and its soundfont took to load: only what comes after counts.
  const std::uintmax_t played = written() / 4 * 4;  // whole stereo frames
  const std::uintmax_t wanted = played + 2 * kBytesPerSecond;
  // The driver writes in real time; a busy machine may lag behind it.
  const Uint64 deadline = SDL_GetTicks64() + 60000;
  while (written() < wanted && SDL_GetTicks64() < deadline) {
    SDL_Delay(50);
  }
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  Mix_CloseAudio();  // flushes the disk driver's file

  const Bytes raw = readFile(output_);
  RecordProperty("secondsBeforePlay", std::to_string(double(played) / kBytesPerSecond));
  ASSERT_GE(raw.size(), wanted) << "under two seconds of audio written within 60 s of the play";
  const Level l = level(reinterpret_cast<const Sint16*>(raw.data() + played), (raw.size() - played) / 2);
  RecordProperty("peak", std::to_string(l.peak));
  RecordProperty("rms", std::to_string(l.rms));
  EXPECT_GT(l.peak, 0.1);
  EXPECT_GT(l.rms, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Tunes, TuneSoundTest, testing::Values("tavrelgame1.mid", "tavrelgame2.mid"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return param.index == 0 ? std::string("game") : std::string("victory");
                         });

}  // namespace
