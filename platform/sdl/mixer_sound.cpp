#include "mixer_sound.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <utility>

#include "mixer.h"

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
  // The sound thread, and the threads that the audio libraries start from
  // it, take no SIGTERM or SIGINT: they go to the event loop's thread, whose
  // wait they cut short, and which turns them into a quit.
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGTERM);
  sigaddset(&quitSignals, SIGINT);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
  thread_ = std::thread(&MixerSound::serve, this);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

bool MixerSound::stop(std::chrono::milliseconds patience) {
  if (!thread_.joinable()) {
    return true;
  }
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_one();
  if (!ended_.wait_for(lock, patience, [this] { return finished_; })) {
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
