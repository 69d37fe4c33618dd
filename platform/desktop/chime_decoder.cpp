#include "chime_decoder.h"

#include <mpg123.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace desktop {

SampleBuffer::SampleBuffer(std::size_t capacity) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t mapped = (capacity + page - 1) / page * page;
  if (mapped == 0) {
    return;
  }
  void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    return;
  }
  data_ = static_cast<Uint8*>(memory);
  capacity_ = capacity;
  mapped_ = mapped;
}

SampleBuffer::SampleBuffer(SampleBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

SampleBuffer& SampleBuffer::operator=(SampleBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

SampleBuffer::~SampleBuffer() { release(); }

void SampleBuffer::release() {
  if (data_) {
    munmap(data_, mapped_);
  }
  data_ = nullptr;
  size_ = capacity_ = mapped_ = 0;
}

void SampleBuffer::trim() {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t kept = (size_ + page - 1) / page * page;
  if (kept == 0) {
    release();
    return;
  }
  if (kept < mapped_) {
    munmap(data_ + kept, mapped_ - kept);
    mapped_ = kept;
  }
  capacity_ = size_;
}

namespace {

// The bytes handed to the decoder at a time: it holds no more of the file
// than that beyond the frame it decodes.
constexpr std::size_t kFeedBytes = 16 * 1024;

struct Mpg123Delete {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
struct StreamFree {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

std::string cannotDecode(const std::string& why) { return "cannot be decoded (" + why + ")"; }

std::string seconds(double value) { return std::to_string(std::lround(value)) + " s"; }

// One decode: the file fed in pieces, each frame's sound converted to the
// device's format as it comes and written to the buffer, until the file
// ends or the buffer is full.
class ChimeDecoder {
 public:
  ChimeDecoder(std::span<const unsigned char> mp3, const DeviceFormat& device, double maxSeconds)
      : mp3_(mp3), device_(device), maxSeconds_(maxSeconds) {}

  DecodedChime run() {
    DecodedChime chime;
    chime.problem = decode();
    if (chime.problem.empty()) {
      buffer_.trim();
      chime.samples = std::move(buffer_);
    }
    return chime;
  }

 private:
  std::string decode();
  std::string open();
  std::string newFormat();
  std::string take(const unsigned char* audio, std::size_t bytes);
  std::string finish();
  std::string flush();
  std::string drain();
  std::string tooLong() const {
    return "decodes to more than " + seconds(maxSeconds_) + " of sound; a chime may play for " + seconds(maxSeconds_) +
           " at most";
  }

  std::span<const unsigned char> mp3_;
  DeviceFormat device_;
  double maxSeconds_;
  std::unique_ptr<mpg123_handle, Mpg123Delete> decoder_;
  std::unique_ptr<SDL_AudioStream, StreamFree> stream_;
  SampleBuffer buffer_;
  std::size_t fed_ = 0;
  long frames_ = 0;
};

std::string ChimeDecoder::decode() {
  if (std::string problem = open(); !problem.empty()) {
    return problem;
  }
  for (;;) {
    off_t frame = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    const int result = mpg123_decode_frame(decoder_.get(), &frame, &audio, &bytes);
    std::string problem;
    if (result == MPG123_NEED_MORE && fed_ < mp3_.size()) {
      const std::size_t piece = std::min(kFeedBytes, mp3_.size() - fed_);
      if (mpg123_feed(decoder_.get(), mp3_.data() + fed_, piece) != MPG123_OK) {
        return cannotDecode(mpg123_strerror(decoder_.get()));
      }
      fed_ += piece;
    } else if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
      return finish();
    } else if (result == MPG123_NEW_FORMAT) {
      problem = newFormat();
    } else if (result == MPG123_OK) {
      ++frames_;
      problem = take(audio, bytes);
    } else {
      // Garbage that happened to hold a frame or two ends here too.
      return cannotDecode(mpg123_strerror(decoder_.get()));
    }
    if (!problem.empty()) {
      return problem;
    }
  }
}

// The decoder, giving 16-bit samples at whatever rate and channels the file
// has; the conversion to the device follows. The file's size lets it tell
// the length of a file without a header that says it.
std::string ChimeDecoder::open() {
  const std::size_t sampleFrameBytes =
      static_cast<std::size_t>(device_.channels) * (SDL_AUDIO_BITSIZE(device_.format) / 8);
  const auto maxSampleFrames = static_cast<std::size_t>(maxSeconds_ * device_.frequency);
  buffer_ = SampleBuffer(maxSampleFrames * sampleFrameBytes);
  if (!buffer_.data()) {
    return "no memory for " + seconds(maxSeconds_) + " of sound";
  }
  int error = MPG123_OK;
  decoder_.reset(mpg123_new(nullptr, &error));
  if (!decoder_) {
    return cannotDecode(mpg123_plain_strerror(error));
  }
  mpg123_handle* handle = decoder_.get();
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  mpg123_format_none(handle);
  for (std::size_t i = 0; i < rateCount; ++i) {
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK || mpg123_open_feed(handle) != MPG123_OK ||
      mpg123_set_filesize(handle, static_cast<off_t>(mp3_.size())) != MPG123_OK) {
    return cannotDecode(mpg123_strerror(handle));
  }
  return {};
}

// The first format comes with the first frame, and with it what the file
// tells of its length: a file that says it plays too long is refused before
// it is decoded. That is only a claim: the decode stops at the cap all the
// same. A later format (a file of joined streams) gets a conversion of its
// own, after what the last one holds.
std::string ChimeDecoder::newFormat() {
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(decoder_.get(), &rate, &channels, &encoding) != MPG123_OK) {
    return cannotDecode(mpg123_strerror(decoder_.get()));
  }
  if (!stream_) {
    const off_t length = mpg123_length(decoder_.get());
    if (length > 0 && static_cast<double>(length) / rate > maxSeconds_) {
      return "plays for " + seconds(static_cast<double>(length) / rate) + "; a chime may play for " +
             seconds(maxSeconds_) + " at most";
    }
  } else if (std::string problem = flush(); !problem.empty()) {
    return problem;
  }
  stream_.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate), device_.format,
                                   static_cast<Uint8>(device_.channels), device_.frequency));
  if (!stream_) {
    return cannotDecode(SDL_GetError());
  }
  return {};
}

std::string ChimeDecoder::take(const unsigned char* audio, std::size_t bytes) {
  if (bytes == 0) {
    return {};
  }
  if (!stream_) {
    return cannotDecode("sound before its format");
  }
  if (SDL_AudioStreamPut(stream_.get(), audio, static_cast<int>(bytes)) != 0) {
    return cannotDecode(SDL_GetError());
  }
  return drain();
}

// The end of the file. A file without a single frame is no MP3.
std::string ChimeDecoder::finish() {
  if (frames_ == 0) {
    return cannotDecode("no MPEG audio frame in it");
  }
  return flush();
}

// The end of the file or of one of its streams: what the conversion still
// holds goes to the buffer.
std::string ChimeDecoder::flush() {
  if (SDL_AudioStreamFlush(stream_.get()) != 0) {
    return cannotDecode(SDL_GetError());
  }
  return drain();
}

// Moves what the conversion has ready to the buffer; more than fits means
// the chime plays too long.
std::string ChimeDecoder::drain() {
  const int got = SDL_AudioStreamGet(stream_.get(), buffer_.end(), static_cast<int>(buffer_.room()));
  if (got < 0) {
    return cannotDecode(SDL_GetError());
  }
  buffer_.grow(static_cast<std::size_t>(got));
  if (SDL_AudioStreamAvailable(stream_.get()) > 0) {
    return tooLong();
  }
  return {};
}

}  // namespace

DecodedChime decodeChime(std::span<const unsigned char> mp3, const DeviceFormat& device, double maxSeconds) {
  return ChimeDecoder(mp3, device, maxSeconds).run();
}

}  // namespace desktop
