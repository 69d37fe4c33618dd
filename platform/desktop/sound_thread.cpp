#include "sound_thread.h"

#include <SDL.h>

#include <utility>

#include "quit_signals.h"
#include "sound_player.h"

namespace desktop {

SoundThread::SoundThread(std::vector<std::string> decodeAhead) : decodeAhead_(std::move(decodeAhead)) {}

SoundThread::~SoundThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void SoundThread::send(const std::string& command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
  }
  wake_.notify_one();
}

void SoundThread::start() {
  {
    std::lock_guard lock(mutex_);
    busy_ = true;  // opening the device
  }
  thread_ = threadWithoutQuitSignals([this] { serve(); });
}

void SoundThread::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    endOfProgram_ = true;
  }
  wake_.notify_one();
}

bool SoundThread::awaitEnd(std::chrono::steady_clock::time_point deadline) {
  if (!thread_.joinable()) {
    return true;
  }
  std::unique_lock lock(mutex_);
  if (!ended_.wait_until(lock, deadline, [this] { return finished_; })) {
    return false;
  }
  lock.unlock();
  thread_.join();
  return true;
}

bool SoundThread::idle() {
  std::lock_guard lock(mutex_);
  return !busy_ && commands_.empty() && decodedAhead_ == decodeAhead_.size();
}

// The sound thread: the player, and with it the mixer, lives and dies here.
void SoundThread::serve() {
  {
    SoundPlayer player;
    while (std::optional<Job> job = nextJob()) {
      if (job->kind == Job::Kind::Command) {
        player.perform(job->text);
      } else {
        player.decode(job->text);
      }
    }
    std::lock_guard lock(mutex_);
    if (endOfProgram_) {
      player.leaveDeviceOpen();
    }
  }
  SDL_TLSCleanup();  // SDL frees a thread's error text itself only in threads it made
  std::lock_guard lock(mutex_);
  finished_ = true;
  ended_.notify_all();
}

// Waits for the next job: a command sent, which comes first, else a file to
// decode ahead. None once stopping.
std::optional<SoundThread::Job> SoundThread::nextJob() {
  std::unique_lock lock(mutex_);
  busy_ = false;
  wake_.wait(lock, [this] { return stopping_ || !commands_.empty() || decodedAhead_ < decodeAhead_.size(); });
  if (stopping_) {
    return std::nullopt;
  }
  busy_ = true;
  if (!commands_.empty()) {
    Job job{Job::Kind::Command, std::move(commands_.front())};
    commands_.pop_front();
    return job;
  }
  return Job{Job::Kind::DecodeAhead, decodeAhead_[decodedAhead_++]};
}

}  // namespace desktop
