// The sound command strings carried out on SDL2_mixer: MIDI tunes as the
// mixer's music, everything else as chunks on channels, so that a chime plays
// over a tune. Used on the sound thread only, the one thread that touches SDL
// audio and the mixer.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "chime_decoder.h"
#include "resource_file.h"

namespace desktop {

// Takes `play "name"` and `close "name"`, with the file looked up in the
// current folder. Anything that fails (no audio device, a file that cannot
// be used, an unknown command) is skipped, silently for the game; a file that
// cannot be used is named once on stderr.
class SoundPlayer {
 public:
  // Opens the audio device; without one every command is skipped.
  SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  // Silences every sound at once and releases them, then closes the device
  // unless leaveDeviceOpen() was called.
  ~SoundPlayer();

  void perform(const std::string& command);
  // Decodes a file into memory, so that its first play need not.
  void decode(const std::string& file);
  // For the program's end: closing the device waits for it to play out two
  // buffers, so the device is left to the end of the process instead.
  void leaveDeviceOpen() { closeDevice_ = false; }

 private:
  // A decoded file: a tune, or a chime's chunk and its samples. It stays
  // decoded after a close, so that the next game plays it again without
  // decoding it anew.
  struct Sound {
    Mix_Music* tune = nullptr;
    Mix_Chunk* chunk = nullptr;
    SampleBuffer samples;  // the chunk's, freed after it
    int channel = -1;      // where the chunk was last started
    // The tune's file, which the music may read as it plays. Moved, never
    // copied: the stream points into it.
    std::vector<unsigned char> source;
    SDL_RWops* stream = nullptr;
  };

  Sound* decoded(const std::string& file);
  std::string load(const std::string& file, Sound& sound);
  std::string loadChime(const std::vector<unsigned char>& bytes, Sound& sound);
  void play(const std::string& file);
  void close(const std::string& file);

  bool open_ = false;
  bool closeDevice_ = true;
  std::map<std::string, Sound> sounds_;
  // The files that could not be used, as they were then: tried again only
  // once they have changed.
  std::map<std::string, platform::FileStamp> unusable_;
  std::string tuneStarted_;  // the file last started as the mixer's one music
};

}  // namespace desktop
