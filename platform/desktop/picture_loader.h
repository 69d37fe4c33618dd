// The game's pictures, read, decoded and scaled on a thread of their own, so
// that no file, however slow, large or strange, holds up the window: a
// picture is drawn once it is in, and one that cannot be used is not drawn
// at all.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "icon.h"

namespace desktop {

// The file of the picture named `name` in `assetFolder`.
std::string pictureFile(const std::string& assetFolder, const std::string& name);

class PictureLoader {
 public:
  // A picture file, and the largest size worth keeping of it: a larger
  // picture is kept scaled down to fit, with its proportions.
  struct Wanted {
    std::string path;
    PixelSize bound{kMaxPictureSide, kMaxPictureSide};
  };
  // The most pixels a side of a picture file may have: far above any picture
  // of the game, and few enough that decoding one takes little memory.
  static constexpr int kMaxPictureSide = 2048;

  // Starts loading the files `ahead` in this order. `arrived` runs on the
  // loading thread each time a picture is in or given up; it must be safe
  // there (the desktop posts an event).
  PictureLoader(std::vector<Wanted> ahead, std::function<void()> arrived);
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;
  // Does not wait for a read in progress: the thread is left to end alone.
  ~PictureLoader();

  enum class State { Loading, Ready, Unusable };
  struct Picture {
    State state = State::Loading;
    SDL_Surface* surface = nullptr;  // when ready: lives as long as the loader, never changed
  };
  // The picture of the file at `path`; one not asked for before is queued,
  // kept at its own size.
  Picture find(const std::string& path);
  // True when every picture asked for is in or given up.
  bool settled();

 private:
  struct Shelf;
  static void serve(const std::shared_ptr<Shelf>& shelf);

  std::shared_ptr<Shelf> shelf_;
};

}  // namespace desktop
