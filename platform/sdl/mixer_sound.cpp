#include "mixer_sound.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace desktop {

namespace {

constexpr std::array<const char*, 3> kSoundFonts{
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// FluidSynth needs a General MIDI sound font; the user's own choice wins.
void chooseSoundFont() {
  if (std::getenv("SDL_SOUNDFONTS")) {
    return;
  }
  for (const char* file : kSoundFonts) {
    if (std::filesystem::exists(file)) {
      setenv("SDL_SOUNDFONTS", file, 0);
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

}  // namespace

MixerSound::~MixerSound() {
  if (device_ != Device::Open) {
    return;
  }
  for (auto& [file, chunk] : chunks_) {
    Mix_FreeChunk(chunk.sound);
  }
  if (music_) {
    Mix_FreeMusic(music_);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSound::send(const std::string& command) {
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

// The device opens at the first command; a failure is not retried.
bool MixerSound::deviceOpen() {
  if (device_ != Device::Untried) {
    return device_ == Device::Open;
  }
  device_ = Device::Failed;
  chooseSoundFont();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = Device::Open;
  return true;
}

void MixerSound::play(const std::string& file) {
  if (!deviceOpen()) {
    return;
  }
  if (isMidi(file)) {
    playMusic(file);
  } else {
    playChunk(file);
  }
}

// The mixer has one music: another tune replaces the one that plays.
void MixerSound::playMusic(const std::string& file) {
  if (file != musicFile_) {
    close(musicFile_);
    music_ = Mix_LoadMUS(file.c_str());
    if (!music_) {
      return;
    }
    musicFile_ = file;
  }
  Mix_PlayMusic(music_, 0);  // from the beginning, also when it plays already
}

void MixerSound::playChunk(const std::string& file) {
  auto found = chunks_.find(file);
  if (found == chunks_.end()) {
    Mix_Chunk* sound = Mix_LoadWAV(file.c_str());
    if (!sound) {
      return;
    }
    found = chunks_.emplace(file, Chunk{sound, -1}).first;
  }
  Chunk& chunk = found->second;
  // Still sounding: start again on its own channel, else on any free one.
  const bool sounding = chunk.channel >= 0 && Mix_Playing(chunk.channel) && Mix_GetChunk(chunk.channel) == chunk.sound;
  chunk.channel = Mix_PlayChannel(sounding ? chunk.channel : -1, chunk.sound, 0);
}

void MixerSound::close(const std::string& file) {
  if (device_ != Device::Open || file.empty()) {
    return;
  }
  if (file == musicFile_) {
    Mix_FreeMusic(music_);  // stops it first
    music_ = nullptr;
    musicFile_.clear();
    return;
  }
  auto found = chunks_.find(file);
  if (found != chunks_.end()) {
    Mix_FreeChunk(found->second.sound);  // halts the channels that play it
    chunks_.erase(found);
  }
}

}  // namespace desktop
