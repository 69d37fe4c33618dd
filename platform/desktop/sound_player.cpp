#include "sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace desktop {

namespace {

// The most a sound file may hold: far above any tune or chime of the game.
constexpr std::uintmax_t kMaxSoundFileBytes = 16 * 1024 * 1024;
// The longest a chime may play: a chime is decoded whole into memory, 21 MB
// for this long at the mixer's 44.1 kHz 16-bit stereo.
constexpr double kMaxChimeSeconds = 120;

constexpr std::array<const char*, 3> kSoundFonts{
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// FluidSynth needs a General MIDI sound font; the user's own choice in
// SDL_SOUNDFONTS wins. Told to the mixer rather than put into the
// environment, which the event loop's thread reads at the same time.
void chooseSoundFont() {
  if (std::getenv("SDL_SOUNDFONTS")) {
    return;
  }
  for (const char* file : kSoundFonts) {
    if (std::filesystem::exists(file)) {
      Mix_SetSoundFonts(file);
      return;
    }
  }
}

bool isMidi(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".mid" || extension == ".midi";
}

struct Command {
  std::string word;
  std::string file;
};

// `word "file"`: one word, one space, the name between double quotes.
std::optional<Command> parse(const std::string& text) {
  const std::size_t space = text.find(' ');
  if (space == std::string::npos || space == 0) {
    return std::nullopt;
  }
  const std::string quoted = text.substr(space + 1);
  if (quoted.size() < 3 || quoted.front() != '"' || quoted.back() != '"') {
    return std::nullopt;
  }
  const std::string file = quoted.substr(1, quoted.size() - 2);
  if (file.find('"') != std::string::npos) {
    return std::nullopt;
  }
  return Command{text.substr(0, space), file};
}

SDL_RWops* streamOf(const std::vector<unsigned char>& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

DeviceFormat deviceFormat() {
  DeviceFormat device;
  Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
  return device;
}

bool sounding(int channel, const Mix_Chunk* chunk) {
  return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

}  // namespace

// Without a device the game plays on silently, and says why once.
SoundPlayer::SoundPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    platform::reportOnce(std::string("no sound: ") + SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
  chooseSoundFont();
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) != 0) {
    platform::reportOnce(std::string("no sound: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
}

SoundPlayer::~SoundPlayer() {
  if (!open_) {
    return;
  }
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [file, sound] : sounds_) {
    if (sound.tune) {
      Mix_FreeMusic(sound.tune);
      SDL_RWclose(sound.stream);
    } else {
      Mix_FreeChunk(sound.chunk);
    }
  }
  if (!closeDevice_) {
    return;
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::perform(const std::string& command) {
  const std::optional<Command> parsed = parse(command);
  if (!parsed) {
    return;
  }
  if (parsed->word == "play") {
    play(parsed->file);
  } else if (parsed->word == "close") {
    close(parsed->file);
  }
}

void SoundPlayer::decode(const std::string& file) { decoded(file); }

SoundPlayer::Sound* SoundPlayer::decoded(const std::string& file) {
  if (!open_) {
    return nullptr;
  }
  if (auto found = sounds_.find(file); found != sounds_.end()) {
    return &found->second;
  }
  if (auto unusable = unusable_.find(file);
      unusable != unusable_.end() && unusable->second == platform::stampOf(file)) {
    return nullptr;
  }
  Sound sound;
  if (const std::string problem = load(file, sound); !problem.empty()) {
    platform::reportUnusable(std::filesystem::absolute(file).string(), problem);
    return nullptr;
  }
  unusable_.erase(file);
  return &sounds_.emplace(file, std::move(sound)).first->second;
}

// Reads the file and decodes it into `sound`. Gives the problem, or an
// empty text; a file that cannot be used is noted as it is now.
std::string SoundPlayer::load(const std::string& file, Sound& sound) {
  platform::ResourceFile read = platform::readResourceFile(file, kMaxSoundFileBytes);
  std::string problem = read.problem;
  if (problem.empty() && isMidi(file)) {
    sound.source = std::move(read.bytes);
    sound.stream = streamOf(sound.source);
    sound.tune = Mix_LoadMUS_RW(sound.stream, 0);
    if (!sound.tune) {
      problem = std::string("cannot be decoded (") + Mix_GetError() + ")";
      SDL_RWclose(sound.stream);
      sound.stream = nullptr;
    }
  } else if (problem.empty()) {
    problem = loadChime(read.bytes, sound);
  }
  if (!problem.empty()) {
    unusable_[file] = read.stamp;
  }
  return problem;
}

// The chunk plays the samples where they lie, in the sound's own buffer,
// which outlives it.
std::string SoundPlayer::loadChime(const std::vector<unsigned char>& bytes, Sound& sound) {
  DecodedChime chime = decodeChime(bytes, deviceFormat(), kMaxChimeSeconds);
  if (!chime.problem.empty()) {
    return chime.problem;
  }
  sound.chunk = Mix_QuickLoad_RAW(chime.samples.data(), static_cast<Uint32>(chime.samples.size()));
  if (!sound.chunk) {
    return std::string("cannot be played (") + Mix_GetError() + ")";
  }
  sound.samples = std::move(chime.samples);
  return {};
}

void SoundPlayer::play(const std::string& file) {
  Sound* sound = decoded(file);
  if (!sound) {
    return;
  }
  if (sound->tune) {
    // The mixer has one music: this replaces another tune, and starts from
    // the beginning also when it plays already.
    Mix_PlayMusic(sound->tune, 0);
    tuneStarted_ = file;
    return;
  }
  // Still sounding: start again on its own channel, else on any free one.
  const int channel = sounding(sound->channel, sound->chunk) ? sound->channel : -1;
  sound->channel = Mix_PlayChannel(channel, sound->chunk, 0);
}

void SoundPlayer::close(const std::string& file) {
  auto found = sounds_.find(file);
  if (found == sounds_.end()) {
    return;
  }
  const Sound& sound = found->second;
  if (sound.tune) {
    // Only where it is the mixer's music still: a tune that replaced it plays on.
    if (file == tuneStarted_) {
      Mix_HaltMusic();
      tuneStarted_.clear();
    }
  } else if (sounding(sound.channel, sound.chunk)) {
    Mix_HaltChannel(sound.channel);
  }
}

}  // namespace desktop
