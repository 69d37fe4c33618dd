// The form model: a window with controls, control arrays and timers, exactly as
// the game's handlers need it. No drawing and no OS calls here: the desktop
// (platform/desktop) shows a Form, and the tests drive one on a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace form {

// Positions and sizes are single-precision twips, stored exactly as written.
using Twips = float;
// 24-bit colour, red in the low byte, green in the middle, blue in the high byte.
using Color = std::uint32_t;

constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

constexpr std::uint8_t redOf(Color c) { return c & 0xFF; }
constexpr std::uint8_t greenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blueOf(Color c) { return (c >> 16) & 0xFF; }

struct Font {
  std::string name;
  double points = 9;
  bool bold = false;
  bool underline = false;
  bool operator==(const Font&) const = default;
};

struct Size {
  Twips width = 0;
  Twips height = 0;
};

// Measures one line of text in twips. The desktop gives its window one that
// uses the real fonts; without one a rough estimate from the point size
// serves (tests).
using TextMeasure = std::function<Size(const Font&, const std::string&)>;

// Milliseconds since the event loop started: virtual in tests, real on the desktop.
class Clock {
 public:
  std::int64_t now() const { return now_; }
  void set(std::int64_t ms) { now_ = ms; }

 private:
  std::int64_t now_ = 0;
};

// A control's box in whole pixels: rounding happens only here, for drawing and
// hit-testing.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const PixelRect&) const = default;
};
int toPixels(Twips t);

enum class Kind { Shape, Picture, Label, Button, TextField, Line };

class Control {
 public:
  Control(Kind kind, std::string name, int index);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  // Index within its control array, or -1 for a single control.
  int index() const { return index_; }

  Twips left = 0;
  Twips top = 0;
  Twips width = 0;
  Twips height = 0;
  bool visible = true;
  bool enabled = true;
  // Shows the game's own mouse pointer while the mouse is over the control.
  bool customPointer = false;
  // The Click handler; a control without one never receives a click.
  std::function<void()> click;

  PixelRect pixelRect() const;

 private:
  Kind kind_;
  std::string name_;
  int index_;
};

// A filled ellipse without outline; transparent outside the ellipse.
class Shape : public Control {
 public:
  explicit Shape(std::string name) : Control(Kind::Shape, std::move(name), -1) {}
  Color fillColor = 0;
};

// Shows its picture stretched to fill its box; a picture's background is transparent.
class Picture : public Control {
 public:
  explicit Picture(std::string name, int index = -1) : Control(Kind::Picture, std::move(name), index) {}
  std::string picture;  // the picture's name, empty for none
  bool sunkenFrame = false;
};

// A transparent label: only its text (and frame) is drawn, centred in its box.
class Label : public Control {
 public:
  explicit Label(std::string name, int index = -1) : Control(Kind::Label, std::move(name), index) {}
  const std::string& caption() const { return caption_; }
  // A label sized to its caption keeps its left and top and takes the size of
  // the new text.
  void setCaption(std::string caption);
  // Sets the design caption without resizing: design sizes are given with it.
  void setDesignCaption(std::string caption) { caption_ = std::move(caption); }
  // The measure that sizes the label to its caption, read where it lies, so
  // that a later change to it reaches the label; null or empty: the estimate.
  // A window hands its own to each load's labels.
  void measureWith(const TextMeasure* measure) { measure_ = measure; }

  Color foreColor = 0;
  Font font;
  bool autoSize = false;
  bool sunkenFrame = false;

 private:
  std::string caption_;
  const TextMeasure* measure_ = nullptr;
};

class Button : public Control {
 public:
  explicit Button(std::string name) : Control(Kind::Button, std::move(name), -1) {}
  std::string caption;
  Font font;
  std::optional<Color> faceColor;  // empty: the system's standard button face
};

// A hidden text field: game state in a text. Writing a different text runs the
// Change handler before the write returns.
class TextField : public Control {
 public:
  explicit TextField(std::string name) : Control(Kind::TextField, std::move(name), -1) {}
  const std::string& text() const { return text_; }
  void setText(std::string text);
  void setDesignText(std::string text) { text_ = std::move(text); }
  std::function<void()> change;

 private:
  std::string text_;
};

// A straight line from (x1, y1) to (x2, y2).
class Line : public Control {
 public:
  explicit Line(std::string name, int index = -1) : Control(Kind::Line, std::move(name), index) {}
  Twips x1 = 0;
  Twips y1 = 0;
  Twips x2 = 0;
  Twips y2 = 0;
  Color color = 0;
  int widthPixels = 1;
};

// A timer ticks once every interval while enabled. Enabling a stopped timer
// puts its first tick one interval later; enabling a running one leaves its
// schedule alone; disabling works at any time, also inside its own tick.
class Timer {
 public:
  Timer(const Clock& clock, std::string name, int intervalMs, bool enabled);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  std::int64_t nextDue() const { return nextDue_; }

  std::function<void()> tick;  // the Timer handler

  // For the event loop: the tick at nextDue() is being delivered.
  void beginTick() { nextDue_ += interval_; }
  // For the real clock: a timer that fell more than an interval behind drops
  // the ticks it missed and keeps its phase, as a desktop timer does.
  void dropMissedTicks(std::int64_t now);

 private:
  const Clock& clock_;
  std::string name_;
  int interval_;
  bool enabled_ = false;
  std::int64_t nextDue_ = 0;
};

// One load of a window: its controls in drawing order and its timers.
class Form {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form() = default;

  std::string caption;
  Color backColor = 0;
  Twips scaleWidth = 0;  // client area, in twips
  Twips scaleHeight = 0;

  // Bottom first: later controls are drawn over earlier ones.
  const std::vector<Control*>& drawOrder() const { return drawOrder_; }
  // Timers due at the same instant tick in this order.
  const std::vector<Timer*>& timers() const { return timers_; }

  // The control that a click at the pixel belongs to: the topmost shown one
  // there. Lines and the shape have no events and never stop a click; the
  // hidden text fields never take part.
  Control* controlAt(int px, int py) const;
  // The control whose Click handler a click at the pixel runs: the one that it
  // belongs to, if that is enabled and has a handler. Otherwise nothing gets
  // the click, not even a control beneath.
  Control* clickTarget(int px, int py) const;

  // Keyboard focus: only the tab stops take it. The focused control, or null
  // when none has it or it can no longer take it (hidden or disabled).
  Control* focused() const;
  // A click on a tab stop gives it the focus; other controls leave it alone.
  void focusOnClick(Control& control);
  // Tab: the next shown and enabled tab stop in tab order, wrapping round.
  void moveFocus(bool backwards);

 protected:
  void addControl(Control& control) { drawOrder_.push_back(&control); }
  void addTimer(Timer& timer) { timers_.push_back(&timer); }
  void addTabStop(Control& control) { tabOrder_.push_back(&control); }

 private:
  std::vector<Control*> drawOrder_;
  std::vector<Timer*> timers_;
  std::vector<Control*> tabOrder_;
  Control* focused_ = nullptr;
};

// The window object. It lives for the whole run of the program, while its
// Form is created at every load and destroyed at every unload.
class Window {
 public:
  explicit Window(const Clock& clock) : clock_(clock) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window() = default;

  // Loads the window if it is unloaded (design state, then the Load handler)
  // and shows it centred.
  void show();
  // Runs the Unload handler; unless it cancels, the controls and timers of this
  // load are gone: nothing of them is delivered any more. Safe from inside a
  // handler of a control that it destroys: the memory is freed only between
  // events, by releaseUnloaded().
  void unload();

  bool loaded() const { return form_ != nullptr; }
  Form* form() const { return form_.get(); }
  // Counts the loads; the desktop re-centres the window when it changes.
  std::uint64_t loadCount() const { return loadCount_; }
  // The handle the desktop gives the window (0 while it has none).
  std::uintptr_t handle() const { return handle_; }
  void setHandle(std::uintptr_t handle) { handle_ = handle; }
  // Sizes the labels of this load and of every later one to their captions;
  // empty: the estimate.
  void setTextMeasure(TextMeasure measure) { textMeasure_ = std::move(measure); }

  void releaseUnloaded() { unloaded_.clear(); }

 protected:
  const Clock& clock() const { return clock_; }
  virtual std::unique_ptr<Form> createForm() = 0;
  virtual void Form_Load() {}
  virtual void Form_Unload(std::int16_t& cancel) { (void)cancel; }

 private:
  const Clock& clock_;
  TextMeasure textMeasure_;  // the labels of every load read it: it outlives them
  std::unique_ptr<Form> form_;
  std::vector<std::unique_ptr<Form>> unloaded_;
  std::uint64_t loadCount_ = 0;
  std::uintptr_t handle_ = 0;
};

// Hands clicks and timer ticks to one window, one event at a time, each
// handler running to its end. Used alike by the desktop and by the tests.
class EventLoop {
 public:
  EventLoop(Window& window, Clock& clock) : window_(window), clock_(clock) {}

  // Delivers every tick due up to `ms`, in time order and, at one instant, in
  // the form's timer order; then the clock reads `ms`.
  void advanceTo(std::int64_t ms);
  // The real clock: as advanceTo, but a timer that fell behind by more than
  // an interval delivers one tick for all that it missed.
  void catchUpTo(std::int64_t ms);
  // The next instant at which a timer is due, if any runs.
  std::optional<std::int64_t> nextDue() const;

  // A click at a pixel of the client area; true when a control took it.
  bool clickAt(int px, int py);
  // Space or Enter: clicks the focused control; true when it took it.
  bool pressFocused();
  // Tab (backwards with Shift).
  void moveFocus(bool backwards);
  // The user closes the window.
  void close();
  // The window is unloaded and nothing showed it again: the program ends.
  bool ended() const { return !window_.loaded(); }

 private:
  Timer* dueTimer(std::int64_t ms) const;
  void deliver(const std::function<void()>& handler);

  Window& window_;
  Clock& clock_;
};

}  // namespace form
