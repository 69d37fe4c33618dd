#include "desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "fonts.h"
#include "icon.h"
#include "painter.h"
#include "picture_loader.h"
#include "pointer.h"
#include "quit_signals.h"
#include "resource_file.h"
#include "scene.h"
#include "x11.h"

namespace desktop {

namespace {

// How long the window waits to map for the pictures of its first scene and
// the icon's images: a slow disk cannot hold it back for longer.
constexpr Uint64 kMapPatienceMs = 1000;

// The window icon: on X11 every image of the icon that the server takes in
// one request, so that the title bar, the taskbar and the task switcher each
// take the size they show best; elsewhere SDL's single icon, the 48-pixel
// image.
void setWindowIcon(SDL_Window* sdlWindow, const std::vector<SDL_Surface*>& icons) {
  if (icons.empty()) {
    return;
  }
  const std::optional<std::size_t> room = x11::maxPropertyValues(sdlWindow);
  if (room && x11::setWindowIcons(sdlWindow, netWmIcon({icons.begin(), icons.end()}, *room))) {
    return;
  }
  const auto icon48 = std::find_if(icons.begin(), icons.end(), [](const SDL_Surface* icon) { return icon->w == 48; });
  SDL_SetWindowIcon(sdlWindow, icon48 != icons.end() ? *icon48 : icons.back());
}

// The video drivers that reach a display which the environment names, in
// SDL's own order: an X server through DISPLAY, a Wayland compositor through
// WAYLAND_DISPLAY. Left to itself, SDL would fall back to a driver that
// shows nothing, and the game would run on unseen.
std::string realDisplayDrivers() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i);
    const char* variable = driver == "x11" ? "DISPLAY" : driver == "wayland" ? "WAYLAND_DISPLAY" : nullptr;
    const char* display = variable ? SDL_getenv(variable) : nullptr;
    if (display && *display) {
      drivers += (drivers.empty() ? "" : ",") + driver;
    }
  }
  return drivers;
}

// Starts SDL's video on the driver that the user names, else on a real display.
// The quit signals stay the program's own (quit_signals.h).
bool startVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named && *named) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "tavrel: no display: %s\n", SDL_GetError());
      return false;
    }
    return true;
  }
  // Only these drivers are tried: the Wayland library, tried without a
  // compositor, would print a complaint of its own.
  const std::string drivers = realDisplayDrivers();
  if (drivers.empty()) {
    std::fprintf(stderr, "tavrel: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n");
    return false;
  }
  // A display is named but does not answer: say what SDL met there.
  if (!SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE) ||
      SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tavrel: cannot open a display: %s; set DISPLAY or WAYLAND_DISPLAY\n", SDL_GetError());
    return false;
  }
  return true;
}

// Sets up SDL, SDL_ttf and the fonts, and takes them down in reverse order.
struct Libraries {
  bool ready = false;
  Libraries() {
    x11::guardAgainstLostWakeups();
    if (!startVideo()) {
      return;
    }
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "tavrel: no font renderer: %s\n", TTF_GetError());
      return;
    }
    IMG_Init(IMG_INIT_PNG);
    ready = true;
  }
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  ~Libraries() {
    IMG_Quit();
    if (TTF_WasInit()) {
      TTF_Quit();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// Lets the window's labels measure their captions with the real fonts while
// this object lives, so that the window never keeps a measure of fonts that
// are gone.
class FontMeasure {
 public:
  FontMeasure(form::Window& window, FontBook& fonts) : window_(window) {
    window.setTextMeasure(
        [&fonts](const form::Font& font, const std::string& text) { return fonts.measure(font, text); });
  }
  FontMeasure(const FontMeasure&) = delete;
  FontMeasure& operator=(const FontMeasure&) = delete;
  ~FontMeasure() { window_.setTextMeasure(nullptr); }

 private:
  form::Window& window_;
};

class Screen {
 public:
  Screen(form::Window& window, form::Clock& clock, FontBook& fonts, PictureLoader& pictures, const std::string& assets,
         Uint32 pictureArrived);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen();

  bool ready() const { return renderer_ != nullptr; }
  // Runs the loop until the window is unloaded; `firstFrameDrawn` runs once,
  // when the window has mapped and drawn its first frame.
  int run(const std::function<void()>& firstFrameDrawn, const std::function<void()>& afterEvents);

 private:
  std::int64_t now() const { return static_cast<std::int64_t>(SDL_GetTicks64() - start_); }
  bool awaitFirstScene();
  bool firstSceneReady();
  void map();
  bool waitForEvent(SDL_Event& event);
  void handle(const SDL_Event& event);
  void refresh();
  bool iconsIn();
  void takeIcons();
  void takePointer(SDL_Surface* image, int size);
  void updatePointer();

  form::Window& window_;
  form::EventLoop loop_;
  PictureLoader& pictures_;
  const std::string assets_;
  const std::string iconFolder_;
  const Uint32 pictureArrived_;  // the event that a picture is in
  int pointerSize_ = kDefaultPointerSize;
  SDL_Window* sdlWindow_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<Pointer> pointer_;  // null until the icon's images are in
  Uint64 start_ = 0;
  std::uint64_t centredLoad_ = 0;
  form::Scene drawn_;
  bool stale_ = true;                 // the window's pixels need a full redraw
  form::Control* pressed_ = nullptr;  // the click target under the left button's press
};

Screen::Screen(form::Window& window, form::Clock& clock, FontBook& fonts, PictureLoader& pictures,
               const std::string& assets, Uint32 pictureArrived)
    : window_(window),
      loop_(window, clock),
      pictures_(pictures),
      assets_(assets),
      iconFolder_(assets + "/icons"),
      pictureArrived_(pictureArrived) {
  const form::Form& form = *window.form();
  sdlWindow_ = SDL_CreateWindow(form.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                form::toPixels(form.scaleWidth), form::toPixels(form.scaleHeight), SDL_WINDOW_HIDDEN);
  if (!sdlWindow_) {
    std::fprintf(stderr, "tavrel: no window: %s\n", SDL_GetError());
    return;
  }
  // Few redraws of a small window: the software renderer is enough, and it
  // needs no graphics card.
  renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "tavrel: no renderer: %s\n", SDL_GetError());
    return;
  }
  painter_ = std::make_unique<Painter>(renderer_, fonts, pictures, assets);
  pointerSize_ = x11::pointerSize(sdlWindow_).value_or(pointerSizeFromEnvironment(SDL_getenv("XCURSOR_SIZE")));
  window.setHandle(SDL_GetWindowID(sdlWindow_));
  centredLoad_ = window.loadCount();
}

Screen::~Screen() {
  window_.setHandle(0);
  pointer_.reset();
  painter_.reset();
  if (renderer_) {
    SDL_DestroyRenderer(renderer_);
  }
  if (sdlWindow_) {
    SDL_DestroyWindow(sdlWindow_);
  }
}

int Screen::run(const std::function<void()>& firstFrameDrawn, const std::function<void()>& afterEvents) {
  // From here on a quit signal is a quit event, which ends the loop as a
  // close does.
  const QuitListener quitSignals([] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  if (!awaitFirstScene()) {
    loop_.close();
    return 0;
  }
  map();
  refresh();
  firstFrameDrawn();
  while (!loop_.ended()) {
    refresh();
    SDL_Event event;
    const bool gotEvent = waitForEvent(event);
    // Ticks that fell due before the event come first.
    loop_.catchUpTo(now());
    if (gotEvent) {
      handle(event);
      while (!loop_.ended() && SDL_PollEvent(&event)) {
        handle(event);
      }
    }
    if (afterEvents && !loop_.ended()) {
      afterEvents();
    }
  }
  return 0;
}

// Waits, at most kMapPatienceMs, until the window's first scene can be drawn
// whole. False where a quit came meanwhile.
bool Screen::awaitFirstScene() {
  const Uint64 deadline = SDL_GetTicks64() + kMapPatienceMs;
  while (!firstSceneReady()) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) {
      break;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 1 && event.type == SDL_QUIT) {
      return false;
    }
  }
  return true;
}

// Every picture that the first scene shows, and every image of the icon, is
// in or given up.
bool Screen::firstSceneReady() {
  for (const form::Item& item : form::sceneOf(*window_.form()).items) {
    if (item.kind == form::Kind::Picture && !item.picture.empty() &&
        pictures_.find(pictureFile(assets_, item.picture)).state == PictureLoader::State::Loading) {
      return false;
    }
  }
  return iconsIn();
}

// Shows the window with its icon and pointer where their images are in, and
// starts the game's clock.
void Screen::map() {
  if (iconsIn()) {
    takeIcons();
  }
  SDL_ShowWindow(sdlWindow_);
  start_ = SDL_GetTicks64();
}

// Sleeps until an event comes or the next timer falls due.
bool Screen::waitForEvent(SDL_Event& event) {
  const std::optional<std::int64_t> due = loop_.nextDue();
  if (!due) {
    return SDL_WaitEvent(&event) == 1;
  }
  const std::int64_t wait = std::clamp<std::int64_t>(*due - now(), 0, INT_MAX);
  return SDL_WaitEventTimeout(&event, static_cast<int>(wait)) == 1;
}

void Screen::handle(const SDL_Event& event) {
  const form::Form* form = window_.form();
  if (event.type == pictureArrived_) {
    stale_ = true;
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      loop_.close();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        loop_.close();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED) {
        stale_ = true;
      }
      break;
    case SDL_KEYDOWN:
      // Tab moves the focus among the buttons; Enter clicks the focused one.
      if (event.key.keysym.sym == SDLK_TAB) {
        loop_.moveFocus((event.key.keysym.mod & KMOD_SHIFT) != 0);
      } else if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                 event.key.repeat == 0) {
        loop_.pressFocused();
      }
      break;
    case SDL_KEYUP:
      // Space clicks the focused button when it is let go, as a button does.
      if (event.key.keysym.sym == SDLK_SPACE) {
        loop_.pressFocused();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && form) {
        pressed_ = form->clickTarget(event.button.x, event.button.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // A click: the left button goes down and up over the same control.
      if (event.button.button == SDL_BUTTON_LEFT && form && pressed_ &&
          form->clickTarget(event.button.x, event.button.y) == pressed_) {
        pressed_ = nullptr;
        loop_.clickAt(event.button.x, event.button.y);
      }
      pressed_ = nullptr;
      break;
    default:
      break;
  }
}

// Re-centres after a reload, redraws what changed and sets the pointer.
void Screen::refresh() {
  if (loop_.ended()) {
    return;
  }
  if (window_.loadCount() != centredLoad_) {
    centredLoad_ = window_.loadCount();
    pressed_ = nullptr;  // the controls of the last load are gone
    SDL_SetWindowPosition(sdlWindow_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    stale_ = true;
  }
  form::Scene scene = form::sceneOf(*window_.form());
  if (stale_ || !(scene == drawn_)) {
    painter_->draw(scene);
    drawn_ = std::move(scene);
    stale_ = false;
  }
  if (!pointer_ && iconsIn()) {
    takeIcons();
  }
  updatePointer();
}

bool Screen::iconsIn() {
  return std::none_of(kIconSizes.begin(), kIconSizes.end(), [this](int size) {
    return pictures_.find(iconFile(iconFolder_, size)).state == PictureLoader::State::Loading;
  });
}

// The window's icon and the game's pointer, once the icon's images are in.
// What the X server refuses of them is said, and survived.
void Screen::takeIcons() {
  std::vector<SDL_Surface*> icons;
  for (int size : kIconSizes) {
    if (SDL_Surface* icon = pictures_.find(iconFile(iconFolder_, size)).surface) {
      icons.push_back(icon);
    }
  }
  const std::string refused = x11::withErrorsCaught(sdlWindow_, [&] { setWindowIcon(sdlWindow_, icons); });
  if (!refused.empty()) {
    platform::reportOnce("the X server refused the window's icon: " + refused);
  }
  const PointerImage image = pointerImageFor(pointerSize_);
  takePointer(pictures_.find(iconFile(iconFolder_, image.iconSize)).surface, image.size);
}

// The game's pointer from the icon's image; the arrow alone where the X
// server refuses it.
void Screen::takePointer(SDL_Surface* image, int size) {
  const std::string refused =
      x11::withErrorsCaught(sdlWindow_, [&] { pointer_ = std::make_unique<Pointer>(image, size); });
  if (refused.empty()) {
    return;
  }
  platform::reportOnce("the X server refused the game's pointer: " + refused);
  x11::withErrorsCaught(sdlWindow_, [&] { pointer_ = std::make_unique<Pointer>(nullptr, size); });
}

void Screen::updatePointer() {
  if (!pointer_) {
    return;
  }
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  const form::Control* under = SDL_GetMouseFocus() == sdlWindow_ ? window_.form()->controlAt(x, y) : nullptr;
  pointer_->showCustom(under && under->customPointer);
}

// How long a closed game waits for the sound thread to end: a closed
// window ends the program within half a second.
constexpr std::chrono::milliseconds kSoundPatience{250};

// The largest size worth keeping of a picture that the game shows: more
// than any picture control of its window takes.
constexpr PixelSize kLargestPicture{1024, 1024};

// The icon's images, which the window maps with, each at most at its own
// size; then every picture that the game shows.
std::vector<PictureLoader::Wanted> pictureFiles(const std::string& assets, const std::vector<std::string>& pictures) {
  std::vector<PictureLoader::Wanted> files;
  for (int size : kIconSizes) {
    files.push_back({iconFile(assets + "/icons", size), {size, size}});
  }
  for (const std::string& name : pictures) {
    files.push_back({pictureFile(assets, name), kLargestPicture});
  }
  return files;
}

// The guard against a sound thread stuck in a device or a read: the program
// ends without it, and without taking SDL down under it.
[[noreturn]] void endWithoutSound(int status) {
#if defined(__SANITIZE_ADDRESS__)
  const char* skipped = "; the leak check is skipped";
#else
  const char* skipped = "";
#endif
  std::fprintf(stderr, "tavrel: the sound did not end within %lld ms: ending without it%s\n",
               static_cast<long long>(kSoundPatience.count()), skipped);
  std::_Exit(status);
}

}  // namespace

int run(form::Window& window, form::Clock& clock, const std::string& programFolder, SoundThread& sound,
        const std::vector<std::string>& pictures, const std::function<void()>& afterEvents) {
  takeQuitSignals();
  Libraries libraries;
  if (!libraries.ready) {
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The software renderer's frames go straight to the X server: SDL would
  // otherwise hand them to an OpenGL texture, which costs more than it saves
  // on a machine without a graphics card.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const std::string assets = programFolder + "/assets";
  // The pictures load while the fonts are set up and the window opens; each
  // one that comes in later wakes the event loop for a redraw.
  const Uint32 pictureArrived = SDL_RegisterEvents(1);
  PictureLoader pictureLoader(pictureFiles(assets, pictures), [pictureArrived] {
    SDL_Event event{};
    event.type = pictureArrived;
    SDL_PushEvent(&event);
  });
  FontBook fonts(programFolder + "/tavrel-fonts.conf");
  FontMeasure measure(window, fonts);
  window.show();
  int status = 0;
  std::chrono::steady_clock::time_point closed;
  {
    Screen screen(window, clock, fonts, pictureLoader, assets, pictureArrived);
    if (!screen.ready()) {
      return 1;
    }
    // The sound thread opens the device and decodes the sounds once the first
    // frame is drawn: meanwhile it would compete with it.
    status = screen.run([&sound] { sound.start(); }, afterEvents);
    // Silence at once; the sound thread ends while the window goes.
    closed = std::chrono::steady_clock::now();
    sound.stop();
  }
  // A sound thread stuck in a device or a read must not hold up the end,
  // and SDL cannot be taken down under it.
  if (!sound.awaitEnd(closed + kSoundPatience)) {
    endWithoutSound(status);
  }
  return status;
}

}  // namespace desktop
