// The sound command strings carried out on SDL2_mixer: MIDI tunes as the
// mixer's music, everything else as chunks on channels, so that a chime plays
// over a tune. Used on the sound thread only, the one thread that touches SDL
// audio and the mixer.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>

namespace desktop {

// Takes `play "name"` and `close "name"`, with the file looked up in the
// current folder. Anything that fails (no audio device, a missing or broken
// file, an unknown command) is silently skipped.
class Mixer {
 public:
  // Opens the audio device; without one every command is skipped.
  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  ~Mixer();

  void perform(const std::string& command);
  // Decodes a file into memory, so that its first play need not.
  void decode(const std::string& file);

 private:
  // A decoded file: a tune or a chunk. It stays decoded after a close, so
  // that the next game plays it again without decoding it anew.
  struct Sound {
    Mix_Music* tune = nullptr;
    Mix_Chunk* chunk = nullptr;
    int channel = -1;  // where the chunk was last started
  };

  Sound* decoded(const std::string& file);
  void play(const std::string& file);
  void close(const std::string& file);

  bool open_ = false;
  std::map<std::string, Sound> sounds_;
  std::string tuneStarted_;  // the file last started as the mixer's one music
};

}  // namespace desktop
