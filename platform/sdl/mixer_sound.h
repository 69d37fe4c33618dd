// The game's sound commands on SDL2_mixer: MIDI tunes as the mixer's music,
// everything else as chunks on channels, so that a chime plays over a tune.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/services.h"

namespace desktop {

// Takes `play "name"` and `close "name"`, with the file looked up in the
// current folder. Anything that fails (no audio device, a missing or broken
// file, an unknown command) is silently skipped.
class MixerSound : public platform::SoundCommands {
 public:
  MixerSound() = default;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;
  ~MixerSound() override;

  void send(const std::string& command) override;

 private:
  struct Chunk {
    Mix_Chunk* sound = nullptr;
    int channel = -1;
  };

  bool deviceOpen();
  void play(const std::string& file);
  void close(const std::string& file);
  void playMusic(const std::string& file);
  void playChunk(const std::string& file);

  enum class Device { Untried, Open, Failed };
  Device device_ = Device::Untried;
  std::string musicFile_;
  Mix_Music* music_ = nullptr;
  std::map<std::string, Chunk> chunks_;
};

}  // namespace desktop
