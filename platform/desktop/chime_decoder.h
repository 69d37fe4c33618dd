// A chime decoded whole into memory, in the open device's format, so that
// the mixer plays it as a chunk. The decode goes frame by frame and stops at
// the longest a chime may play, whatever the file's header says of its
// length; it takes no lock of the mixer's, so the sound that plays meanwhile
// plays on.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <span>
#include <string>

namespace desktop {

// Memory for decoded sound, set out at its cap at once: a page takes room
// only once it is written, so the buffer never grows by copying, and the
// unwritten rest is handed back without a copy either.
class SampleBuffer {
 public:
  SampleBuffer() = default;
  // Empty where the memory cannot be had: no room at all.
  explicit SampleBuffer(std::size_t capacity);
  SampleBuffer(SampleBuffer&& other) noexcept;
  SampleBuffer& operator=(SampleBuffer&& other) noexcept;
  ~SampleBuffer();

  Uint8* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t room() const { return capacity_ - size_; }
  // Where the next bytes go; `added` of them have been written there.
  Uint8* end() const { return data_ + size_; }
  void grow(std::size_t added) { size_ += added; }
  // Hands back the memory past what has been written; no room is left.
  void trim();

 private:
  void release();

  Uint8* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t mapped_ = 0;
};

// The open device's sound, as Mix_QuerySpec tells it.
struct DeviceFormat {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
};

struct DecodedChime {
  SampleBuffer samples;  // in the device's format, when it could be decoded
  std::string problem;   // else why not, in the player's words
};

// Decodes an MP3 file's bytes into the device's format, keeping at most
// `maxSeconds` of sound: a file that plays longer is refused, as soon as its
// header or its decoded sound shows it.
DecodedChime decodeChime(std::span<const unsigned char> mp3, const DeviceFormat& device, double maxSeconds);

}  // namespace desktop
