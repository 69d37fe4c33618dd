// The game's sound commands, carried out on a sound thread of their own: a
// command is handed over and the game goes on at once, while the thread opens
// the device, decodes files and plays them (sound_player.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services.h"

namespace desktop {

class SoundThread : public platform::SoundCommands {
 public:
  // `decodeAhead`: files that the sound thread decodes as soon as it has
  // opened the device, in this order, so that their first play need not.
  explicit SoundThread(std::vector<std::string> decodeAhead = {});
  SoundThread(const SoundThread&) = delete;
  SoundThread& operator=(const SoundThread&) = delete;
  // Ends the sound thread and closes the audio device, waiting however long
  // it takes.
  ~SoundThread() override;

  // Queues the command for the sound thread and returns. Commands are
  // carried out in the order sent, also those sent before start().
  void send(const std::string& command) override;

  // Starts the sound thread. SDL's set-up is not thread-safe: start it once
  // SDL is set up, and stop it before SDL is taken down.
  void start();
  // The program's end: asks the sound thread to silence every sound at once
  // and end, dropping the commands not yet carried out. The audio device is
  // left for the process's end to close, so that nothing waits for it to
  // play out what it holds.
  void stop();
  // Waits for the sound thread to end after stop(), until `deadline` at
  // most. False where it is still busy then (stuck in a device or a read):
  // it is left running.
  bool awaitEnd(std::chrono::steady_clock::time_point deadline);
  // True when the sound thread has nothing left to do: every command sent
  // carried out, every file decoded ahead.
  bool idle();

 private:
  struct Job {
    enum class Kind { Command, DecodeAhead };
    Kind kind;
    std::string text;
  };

  void serve();
  std::optional<Job> nextJob();

  const std::vector<std::string> decodeAhead_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;   // the sound thread waits here for work
  std::condition_variable ended_;  // stop() waits here for the sound thread
  std::deque<std::string> commands_;
  std::size_t decodedAhead_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  bool endOfProgram_ = false;  // stop() was called: the device stays open
  bool finished_ = false;
};

}  // namespace desktop
