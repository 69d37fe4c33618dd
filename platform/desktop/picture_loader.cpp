#include "picture_loader.h"

#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "quit_signals.h"
#include "resource_file.h"

namespace desktop {

namespace {

// The most a picture file may hold: far above any picture of the game.
constexpr std::uintmax_t kMaxPictureFileBytes = 16 * 1024 * 1024;
constexpr auto kMaxSide = static_cast<std::uint32_t>(PictureLoader::kMaxPictureSide);

std::uint32_t bigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Why the bytes are no PNG picture of a sane size, from its header alone;
// empty when they may be one. A small file may hold a huge picture.
std::string problemWithPng(const std::vector<unsigned char>& bytes) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the header chunk: length, "IHDR", width, height.
  if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
    return "cannot be decoded (not a PNG picture)";
  }
  const std::uint32_t width = bigEndian(bytes, 16);
  const std::uint32_t height = bigEndian(bytes, 20);
  if (width > kMaxSide || height > kMaxSide) {
    return "too large a picture (" + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
           std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + ")";
  }
  return {};
}

// Reads a PNG picture whole, after the checks of resource_file.h, and
// decodes it. Null, with `problem` set, where it cannot be used.
SurfacePtr decodePicture(const std::string& path, std::string& problem) {
  const platform::ResourceFile file = platform::readResourceFile(path, kMaxPictureFileBytes);
  problem = file.usable() ? problemWithPng(file.bytes) : file.problem;
  if (!problem.empty()) {
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  SurfacePtr decoded(IMG_LoadPNG_RW(stream));
  SDL_RWclose(stream);
  if (!decoded) {
    problem = std::string("cannot be decoded (") + IMG_GetError() + ")";
  }
  return decoded;
}

// The picture at `path` as 32-bit ARGB pixels, scaled down to fit `bound`
// where it is larger. Null, with `problem` set, where it cannot be used.
SurfacePtr readPicture(const std::string& path, PixelSize bound, std::string& problem) {
  SurfacePtr picture = decodePicture(path, problem);
  if (!picture) {
    return nullptr;
  }
  picture.reset(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!picture) {
    problem = std::string("cannot be converted (") + SDL_GetError() + ")";
    return nullptr;
  }
  const PixelSize size = sizeWithin(picture->w, picture->h, bound);
  if (size == PixelSize{picture->w, picture->h}) {
    return picture;
  }
  SurfacePtr scaled = scaledDown(*picture, size);
  if (!scaled) {
    problem = std::string("cannot be scaled (") + SDL_GetError() + ")";
  }
  return scaled;
}

}  // namespace

std::string pictureFile(const std::string& assetFolder, const std::string& name) {
  return assetFolder + "/" + name + ".png";
}

// What the loader and its thread share; the thread keeps it alive, so the
// loader may go while a read still waits.
struct PictureLoader::Shelf {
  std::mutex mutex;
  std::condition_variable wanted;
  std::deque<Wanted> queue;
  std::map<std::string, Picture> pictures;
  std::vector<SurfacePtr> surfaces;
  std::function<void()> arrived;
  bool abandoned = false;
};

PictureLoader::PictureLoader(std::vector<Wanted> ahead, std::function<void()> arrived)
    : shelf_(std::make_shared<Shelf>()) {
  shelf_->arrived = std::move(arrived);
  for (Wanted& wanted : ahead) {
    if (shelf_->pictures.emplace(wanted.path, Picture{}).second) {
      shelf_->queue.push_back(std::move(wanted));
    }
  }
  threadWithoutQuitSignals([shelf = shelf_] {
    serve(shelf);
    SDL_TLSCleanup();  // SDL frees a thread's error text itself only in threads it made
  }).detach();
}

PictureLoader::~PictureLoader() {
  std::lock_guard lock(shelf_->mutex);
  shelf_->abandoned = true;
  shelf_->wanted.notify_one();
}

PictureLoader::Picture PictureLoader::find(const std::string& path) {
  std::lock_guard lock(shelf_->mutex);
  const auto [found, added] = shelf_->pictures.emplace(path, Picture{});
  if (added) {
    shelf_->queue.push_back({path});
    shelf_->wanted.notify_one();
  }
  return found->second;
}

bool PictureLoader::settled() {
  std::lock_guard lock(shelf_->mutex);
  for (const auto& [path, picture] : shelf_->pictures) {
    if (picture.state == State::Loading) {
      return false;
    }
  }
  return true;
}

void PictureLoader::serve(const std::shared_ptr<Shelf>& shelf) {
  std::unique_lock lock(shelf->mutex);
  for (;;) {
    shelf->wanted.wait(lock, [&] { return shelf->abandoned || !shelf->queue.empty(); });
    if (shelf->abandoned) {
      return;
    }
    const Wanted wanted = std::move(shelf->queue.front());
    shelf->queue.pop_front();
    lock.unlock();
    std::string problem;
    SurfacePtr surface = readPicture(wanted.path, wanted.bound, problem);
    if (!surface) {
      platform::reportUnusable(wanted.path, problem);
    }
    lock.lock();
    if (shelf->abandoned) {
      return;
    }
    shelf->pictures[wanted.path] = Picture{surface ? State::Ready : State::Unusable, surface.get()};
    if (surface) {
      shelf->surfaces.push_back(std::move(surface));
    }
    if (shelf->arrived) {
      shelf->arrived();
    }
  }
}

}  // namespace desktop
