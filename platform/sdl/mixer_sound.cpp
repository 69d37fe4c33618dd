#include "mixer_sound.h"

#include <SDL.h>

#include <utility>

#include "mixer.h"
#include "quit_signals.h"

namespace desktop {

MixerSound::MixerSound(std::vector<std::string> decodeAhead) : decodeAhead_(std::move(decodeAhead)) {}

MixerSound::~MixerSound() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void MixerSound::send(const std::string& command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
  }
  wake_.notify_one();
}

void MixerSound::start() {
  {
    std::lock_guard lock(mutex_);
    busy_ = true;  // opening the device
  }
  thread_ = threadWithoutQuitSignals([this] { serve(); });
}

void MixerSound::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    endOfProgram_ = true;
  }
  wake_.notify_one();
}

bool MixerSound::awaitEnd(std::chrono::steady_clock::time_point deadline) {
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

bool MixerSound::idle() {
  std::lock_guard lock(mutex_);
  return !busy_ && commands_.empty() && decodedAhead_ == decodeAhead_.size();
}

// The sound thread: the mixer lives and dies here.
void MixerSound::serve() {
  {
    Mixer mixer;
    while (std::optional<Job> job = nextJob()) {
      if (job->kind == Job::Kind::Command) {
        mixer.perform(job->text);
      } else {
        mixer.decode(job->text);
      }
    }
    std::lock_guard lock(mutex_);
    if (endOfProgram_) {
      mixer.leaveDeviceOpen();
    }
  }
  SDL_TLSCleanup();  // SDL frees a thread's error text itself only in threads it made
  std::lock_guard lock(mutex_);
  finished_ = true;
  ended_.notify_all();
}

// Waits for the next job: a command sent, which comes first, else a file to
// decode ahead. None once stopping.
std::optional<MixerSound::Job> MixerSound::nextJob() {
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
