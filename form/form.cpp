/*
 * Implements the form model's behaviour: labels size themselves by their window's measure or by a
 * point-size estimate, controls round their twips to pixel boxes for hit-testing, and timers keep
 * a due time on the shared Clock. The Form finds click targets from the top down and walks its tab
 * order. The EventLoop drives one Window: it picks the earliest due timer, moves the clock to its
 * due time and delivers its tick. After each handler it frees any form unloaded during it, so a
 * handler may unload its own controls.
 */
#include "form.h"

#include <algorithm>
#include <cmath>

namespace form {

namespace {

// Without real fonts: half an em for an ASCII character, a full em for any
// other (Japanese) character, and a line height of 1.25 em.
Size estimateText(const Font& font, const std::string& text) {
  // Example: 9 points gives an em of 180 twips, so "ab" measures 1 em, giving 180 twips wide and
  // round(1.25 × 180) = 225 high.
  const double em = font.points * 20.0;  // 20 twips to a point
  double ems = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ems += 0.5;
    } else if ((byte & 0xC0) != 0x80) {  // the first byte of a UTF-8 sequence
      ems += 1.0;
    }
  }
  return {static_cast<Twips>(std::round(ems * em)), static_cast<Twips>(std::round(1.25 * em))};
}

bool canTakeFocus(const Control& control) { return control.visible && control.enabled; }

// Lines and the shape have no events, and text fields are never drawn: a
// click passes through them to whatever lies beneath.
bool canHoldAClick(const Control& control) {
  const Kind kind = control.kind();
  return control.visible && kind != Kind::Line && kind != Kind::Shape && kind != Kind::TextField;
}

// The labels of a load size themselves with their window's measure.
void measureLabelsWith(const Form& form, const TextMeasure& measure) {
  for (Control* control : form.drawOrder()) {
    if (control->kind() == Kind::Label) {
      static_cast<Label*>(control)->measureWith(&measure);
    }
  }
}

}  // namespace

// Example: 100 twips is 6.67 pixels and rounds to 7; halves round away from zero.
int toPixels(Twips t) { return static_cast<int>(std::lround(static_cast<double>(t) / kTwipsPerPixel)); }

Control::Control(Kind kind, std::string name, int index) : kind_(kind), name_(std::move(name)), index_(index) {}

PixelRect Control::pixelRect() const {
  const int x = toPixels(left);
  const int y = toPixels(top);
  // Both edges are rounded, not the size. Example: left 8, width 8 gives x = round(0.53) = 1 and
  // right = round(1.07) = 1, so w is 0. Rounding the width alone would give 1, but this way boxes
  // that meet in twips also meet in pixels.
  return {x, y, toPixels(left + width) - x, toPixels(top + height) - y};
}

void Label::setCaption(std::string caption) {
  caption_ = std::move(caption);
  if (autoSize) {
    // A measure that is set but empty falls back to the estimate. A label without autoSize keeps
    // its size whatever the caption.
    const Size size = measure_ && *measure_ ? (*measure_)(font, caption_) : estimateText(font, caption_);
    width = size.width;
    height = size.height;
  }
}

void TextField::setText(std::string text) {
  // Writing the same text again returns before the Change handler, so only a real change runs it.
  if (text == text_) {
    return;
  }
  text_ = std::move(text);
  if (change) {
    change();
  }
}

Timer::Timer(const Clock& clock, std::string name, int intervalMs, bool enabled)
    : clock_(clock), name_(std::move(name)), interval_(intervalMs) {
  setEnabled(enabled);
}

void Timer::setEnabled(bool on) {
  // Only a stopped-to-running change resets the schedule, so re-enabling a running timer keeps its
  // phase.
  if (on && !enabled_) {
    nextDue_ = clock_.now() + interval_;
  }
  enabled_ = on;
}

void Timer::dropMissedTicks(std::int64_t now) {
  const std::int64_t behind = now - nextDue_;
  // Example: interval 100, nextDue 1000, now 1350. Behind is 350, so nextDue becomes 1350 − 50 =
  // 1300: one tick on the same 100 grid instead of four. Falling behind by less than an interval
  // is left to advanceTo.
  if (enabled_ && behind >= interval_) {
    nextDue_ = now - behind % interval_;
  }
}

Control* Form::controlAt(int px, int py) const {
  // Walks from the end of draw order, so the topmost control wins.
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    Control* control = *it;
    if (canHoldAClick(*control) && control->pixelRect().contains(px, py)) {
      return control;
    }
  }
  return nullptr;
}

Control* Form::clickTarget(int px, int py) const {
  Control* control = controlAt(px, py);
  // A disabled or handler-less topmost control swallows the click rather than passing it down.
  return control && control->enabled && control->click ? control : nullptr;
}

Control* Form::focused() const { return focused_ && canTakeFocus(*focused_) ? focused_ : nullptr; }

void Form::focusOnClick(Control& control) {
  if (std::find(tabOrder_.begin(), tabOrder_.end(), &control) != tabOrder_.end()) {
    focused_ = &control;
  }
}

void Form::moveFocus(bool backwards) {
  const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
  const auto current = std::find(tabOrder_.begin(), tabOrder_.end(), focused());
  // With nothing focused, Tab starts at the first stop and Shift+Tab at the last.
  std::ptrdiff_t at = current == tabOrder_.end() ? (backwards ? count : -1) : current - tabOrder_.begin();
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    // Adding count before the second modulo keeps the index non-negative. Example: count 3, at 0
    // going backwards gives (−1 % 3 + 3) % 3 = 2. Each stop is tried at most once, focus stays put
    // if none qualifies, and an empty tab order never reaches the modulo.
    at = ((backwards ? at - 1 : at + 1) % count + count) % count;
    if (canTakeFocus(*tabOrder_[static_cast<std::size_t>(at)])) {
      focused_ = tabOrder_[static_cast<std::size_t>(at)];
      return;
    }
  }
}

void Window::show() {
  if (!form_) {
    form_ = createForm();
    // Labels get the measure before Form_Load, so captions set during Load are sized with it.
    measureLabelsWith(*form_, textMeasure_);
    ++loadCount_;
    Form_Load();
  }
}

void Window::unload() {
  if (!form_) {
    return;
  }
  std::int16_t cancel = 0;
  Form_Unload(cancel);
  // A nonzero cancel keeps the form loaded and the window open.
  if (cancel != 0) {
    return;
  }
  // The controls may be running the handler that called us: keep their memory
  // until the event has been handled.
  unloaded_.push_back(std::move(form_));
}

void EventLoop::deliver(const std::function<void()>& handler) {
  handler();
  window_.releaseUnloaded();
}

Timer* EventLoop::dueTimer(std::int64_t ms) const {
  const Form* form = window_.form();
  if (!form) {
    return nullptr;
  }
  Timer* earliest = nullptr;
  for (Timer* timer : form->timers()) {
    // Strict less-than keeps the earlier timer in form order when several are due at the same
    // instant.
    if (timer->enabled() && timer->nextDue() <= ms && (!earliest || timer->nextDue() < earliest->nextDue())) {
      earliest = timer;
    }
  }
  return earliest;
}

void EventLoop::advanceTo(std::int64_t ms) {
  // Due timers are searched afresh after each tick, since a handler may enable, disable or unload
  // timers. The clock moves to the tick's due time first and is never moved backwards.
  while (Timer* timer = dueTimer(ms)) {
    if (timer->nextDue() > clock_.now()) {
      clock_.set(timer->nextDue());
    }
    // nextDue advances before the handler runs, so a handler reading or changing the timer sees
    // the following tick's time.
    timer->beginTick();
    if (timer->tick) {
      deliver(timer->tick);
    }
  }
  if (ms > clock_.now()) {
    clock_.set(ms);
  }
}

void EventLoop::catchUpTo(std::int64_t ms) {
  // Missed ticks are dropped before advancing, so a late timer fires once, not once per missed
  // interval.
  if (const Form* form = window_.form()) {
    for (Timer* timer : form->timers()) {
      timer->dropMissedTicks(ms);
    }
  }
  advanceTo(ms);
}

std::optional<std::int64_t> EventLoop::nextDue() const {
  const Form* form = window_.form();
  if (!form) {
    return std::nullopt;
  }
  std::optional<std::int64_t> next;
  for (const Timer* timer : form->timers()) {
    if (timer->enabled() && (!next || timer->nextDue() < *next)) {
      next = timer->nextDue();
    }
  }
  return next;
}

bool EventLoop::clickAt(int px, int py) {
  Form* form = window_.form();
  Control* target = form ? form->clickTarget(px, py) : nullptr;
  if (!target) {
    return false;
  }
  // Focus moves before the handler runs, so the handler already sees the clicked tab stop focused.
  form->focusOnClick(*target);
  deliver(target->click);
  return true;
}

bool EventLoop::pressFocused() {
  const Form* form = window_.form();
  Control* target = form ? form->focused() : nullptr;
  if (!target || !target->click) {
    return false;
  }
  deliver(target->click);
  return true;
}

void EventLoop::moveFocus(bool backwards) {
  if (Form* form = window_.form()) {
    form->moveFocus(backwards);
  }
}

void EventLoop::close() {
  window_.unload();
  // No handler is running here, so an unloaded form is freed at once; after a cancelled unload
  // nothing is released and ended() stays false.
  window_.releaseUnloaded();
}

}  // namespace form
