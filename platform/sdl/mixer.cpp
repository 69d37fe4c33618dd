#include "mixer.h"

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

// Closes the file itself: the mixer leaves a file that it does not know
// open (SDL_mixer 2.6).
Mix_Chunk* loadChunk(const std::string& file) {
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  if (!source) {
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
  SDL_RWclose(source);
  return chunk;
}

bool sounding(int channel, const Mix_Chunk* chunk) {
  return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

}  // namespace

Mixer::Mixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return;
  }
  Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
  chooseSoundFont();
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
}

Mixer::~Mixer() {
  if (!open_) {
    return;
  }
  for (auto& [file, sound] : sounds_) {
    if (sound.tune) {
      Mix_FreeMusic(sound.tune);  // stops it first
    } else {
      Mix_FreeChunk(sound.chunk);  // halts the channels that play it
    }
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::perform(const std::string& command) {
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

void Mixer::decode(const std::string& file) { decoded(file); }

// A failure is not kept: the next play tries the file again.
Mixer::Sound* Mixer::decoded(const std::string& file) {
  if (!open_) {
    return nullptr;
  }
  if (auto found = sounds_.find(file); found != sounds_.end()) {
    return &found->second;
  }
  Sound sound;
  if (isMidi(file)) {
    sound.tune = Mix_LoadMUS(file.c_str());
  } else {
    sound.chunk = loadChunk(file);
  }
  if (!sound.tune && !sound.chunk) {
    return nullptr;
  }
  return &sounds_.emplace(file, sound).first->second;
}

void Mixer::play(const std::string& file) {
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

void Mixer::close(const std::string& file) {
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
