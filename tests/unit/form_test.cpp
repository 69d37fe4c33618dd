// The contracts of the form model that the game's handlers rely on.
#include "form.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A window with a picture, two buttons and, on top of them, the shape and a
// line, all over the same box; a field and three timers.
struct TestForm : form::Form {
  // Timers a, b and c tick every 100, 50 and 30 ms and start stopped. field is never passed to
  // addControl.
  explicit TestForm(const form::Clock& clock)
      : a(clock, "a", 100, false), b(clock, "b", 50, false), c(clock, "c", 30, false) {
    // Controls are added bottom to top: upper lies over lower, and shape and line lie over both.
    for (form::Control* control : std::initializer_list<form::Control*>{&picture, &lower, &upper, &shape, &line}) {
      control->left = 0;
      control->top = 0;
      control->width = 300;  // 20 pixels
      control->height = 300;
      addControl(*control);
    }
    // The add order sets the tie order: timers due at the same instant tick a, then b, then c.
    addTimer(a);
    addTimer(b);
    addTimer(c);
  }
  form::Picture picture{"picture"};
  form::Button lower{"lower"};
  form::Button upper{"upper"};
  form::Shape shape{"shape"};
  form::Line line{"line"};
  form::TextField field{"field"};
  form::Timer a;
  form::Timer b;
  form::Timer c;
};

struct TestWindow : form::Window {
  explicit TestWindow(const form::Clock& clock) : form::Window(clock) {}
  // Casts the current load's form. A reload builds a new form, so references taken before it go
  // stale.
  TestForm& f() { return static_cast<TestForm&>(*form()); }

  std::vector<std::string> log;
  // This lives on the window, so it outlasts unload and show.
  int keptAcrossLoads = 0;
  std::function<void(TestForm&)> onLoad;

 protected:
  // Called for each load, giving a fresh TestForm in its design state on the window's clock.
  std::unique_ptr<form::Form> createForm() override { return std::make_unique<TestForm>(clock()); }
  void Form_Load() override {
    log.push_back("load");
    // Lets a test act on each newly built form.
    if (onLoad) onLoad(f());
  }
  void Form_Unload(std::int16_t&) override { log.push_back("unload"); }
};

struct FormTest : ::testing::Test {
  form::Clock clock;
  TestWindow window{clock};
  form::EventLoop loop{window, clock};
  // show loads the first form, which logs load.
  void SetUp() override { window.show(); }
};

TEST_F(FormTest, ChangeRunsInsideTheWriteAndOnlyForANewText) {
  std::vector<std::string> seen;
  auto& field = window.f().field;
  field.setDesignText("0");
  field.change = [&] { seen.push_back("change sees " + field.text()); };
  // The handler runs before setText returns and already reads the new text.
  field.setText("1");
  seen.push_back("after the write");
  // Writing the same text again makes no change call.
  field.setText("1");
  EXPECT_EQ(seen, (std::vector<std::string>{"change sees 1", "after the write"}));
}

TEST_F(FormTest, FirstTickIsOneIntervalAfterEnabling) {
  std::vector<std::int64_t> ticks;
  window.f().a.tick = [&] { ticks.push_back(clock.now()); };
  // Enabled at 35 with a 100 ms interval, a ticks at 135, 235 and 335.
  loop.advanceTo(35);
  window.f().a.setEnabled(true);
  loop.advanceTo(340);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{135, 235, 335}));
}

TEST_F(FormTest, EnablingARunningTimerKeepsItsSchedule) {
  std::vector<std::int64_t> ticks;
  auto& f = window.f();
  f.a.tick = [&] { ticks.push_back(clock.now()); };
  // If re-enabling reset the schedule, enabling every 30 ms would push every tick of a back;
  // instead a still ticks at 100, 200 and 300.
  f.c.tick = [&] { f.a.setEnabled(true); };  // every 30 ms, as the hole does
  f.a.setEnabled(true);
  f.c.setEnabled(true);
  loop.advanceTo(300);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 200, 300}));
}

TEST_F(FormTest, ATimerCanStopItselfAndAStoppedTimerRestartsAfreshLater) {
  std::vector<std::int64_t> ticks;
  auto& f = window.f();
  f.b.tick = [&] {
    ticks.push_back(clock.now());
    // b stops itself on its second tick, at 100.
    if (ticks.size() == 2) f.b.setEnabled(false);
  };
  f.b.setEnabled(true);
  loop.advanceTo(500);
  f.b.setEnabled(false);  // disabling a stopped timer does nothing
  // Enabled again at 500, b first ticks one interval later, at 550.
  f.b.setEnabled(true);
  loop.advanceTo(560);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{50, 100, 550}));
}

TEST_F(FormTest, TimersDueAtTheSameInstantTickInTheFormsOrder) {
  std::string order;
  auto& f = window.f();
  f.a.tick = [&] { order += "a"; };
  f.b.tick = [&] { order += "b"; };
  f.c.tick = [&] { order += "c"; };
  f.c.setEnabled(true);
  f.b.setEnabled(true);
  f.a.setEnabled(true);
  // Traced: c at 30, b at 50, c at 60 and 90, a then b at 100, c at 120, b then c at 150, and a,
  // b, c at 300. Enabling in the order c, b, a does not change the tie order.
  loop.advanceTo(300);
  // c every 30, b every 50, a every 100; a tie goes a, b, c.
  EXPECT_EQ(order, "cbccabcbccabccbcabc");
}

TEST_F(FormTest, AStoppedTimerSkipsTicksThatAnotherHandlerDisabledAtTheSameInstant) {
  std::string order;
  auto& f = window.f();
  f.a.tick = [&] {
    order += "a";
    f.b.setEnabled(false);
  };
  f.b.tick = [&] { order += "b"; };
  f.a.setEnabled(true);
  f.b.setEnabled(true);
  // b ticks alone at 50. At 100 a goes first and stops b, so the tick b had due then is dropped.
  loop.advanceTo(100);
  EXPECT_EQ(order, "ba");
}

TEST_F(FormTest, TheRealClockDropsMissedTicksButKeepsThePhase) {
  std::vector<std::int64_t> ticks;
  window.f().a.tick = [&] { ticks.push_back(clock.now()); };
  window.f().a.setEnabled(true);
  loop.catchUpTo(1050);  // ten ticks late: one tick for all of them
  loop.catchUpTo(1120);  // on time again, a little late
  loop.catchUpTo(1210);
  // Ten due ticks, 100 through 1000, collapse into one run with the clock at 1000. The ticks after
  // it stay on multiples of 100.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 1100, 1200}));
}

struct RoutingCase {
  const char* name;
  bool upperVisible, upperEnabled, upperHandler, lowerVisible;
  // expected names the handler that should run, or is empty when none should.
  const char* expected;
};

// A click belongs to the topmost shown control under the pointer, through the
// shape and the line above it; only that control's own handler can take it.
TEST_F(FormTest, ClickBelongsToTheTopmostShownControlAndGoesNoFurther) {
  const RoutingCase cases[] = {
      {"upper takes it", true, true, true, true, "upper"},
      {"hidden upper lets it through", false, true, true, true, "lower"},
      {"disabled upper keeps it from lower", true, false, true, true, ""},
      {"upper without a handler keeps it from lower", true, true, false, true, ""},
      {"only the picture without a handler", false, true, true, false, ""},
  };
  for (const auto& c : cases) {
    auto& f = window.f();
    std::string got;
    f.upper.visible = c.upperVisible;
    f.upper.enabled = c.upperEnabled;
    // An empty std::function leaves upper with no handler.
    f.upper.click = c.upperHandler ? std::function<void()>([&] { got = "upper"; }) : nullptr;
    f.lower.visible = c.lowerVisible;
    f.lower.click = [&] { got = "lower"; };
    // Pixel (10, 10) lies inside the shared 20-pixel box; clickAt reports whether a handler took
    // the click.
    const bool taken = loop.clickAt(10, 10);
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(taken, !got.empty()) << c.name;
  }
  EXPECT_FALSE(loop.clickAt(20, 10)) << "the box ends at 20 pixels";
}

TEST_F(FormTest, UnloadAndShowFromInsideAHandlerOfADestroyedControl) {
  window.keptAcrossLoads = 7;
  int oldTicks = 0;
  auto& first = window.f();
  first.a.tick = [&] { ++oldTicks; };
  first.a.setEnabled(true);
  // unload destroys the handler's own form, and show builds a new one before the handler returns.
  first.upper.click = [&] {
    window.unload();
    window.show();
    // The captured state of this closure must still be readable here.
    window.log.push_back("retry handler ends");
  };
  const auto loads = window.loadCount();
  loop.advanceTo(50);
  // (5, 5) hits upper, the topmost control with a handler.
  EXPECT_TRUE(loop.clickAt(5, 5));
  EXPECT_EQ(window.log, (std::vector<std::string>{"load", "unload", "load", "retry handler ends"}));
  EXPECT_EQ(window.loadCount(), loads + 1);
  EXPECT_NE(&window.f(), &first);
  EXPECT_FALSE(window.f().a.enabled()) << "a fresh load is in its design state";
  loop.advanceTo(1000);
  EXPECT_EQ(oldTicks, 0) << "no tick of an old timer is delivered";
  EXPECT_EQ(window.keptAcrossLoads, 7);
}

TEST_F(FormTest, RetryFromATimerTickDeliversNoFurtherOldTicksAtThatInstant) {
  int stale = 0;
  auto& f = window.f();
  f.a.tick = [&] {
    window.unload();
    window.show();
  };
  f.b.tick = [&] { ++stale; };  // due at the same instant, after a
  f.a.setEnabled(true);
  loop.advanceTo(50);
  // Enabled at 50, b is first due at 100, the same instant at which a reloads the form first.
  f.b.setEnabled(true);
  loop.advanceTo(100);
  EXPECT_EQ(stale, 0);
}

TEST_F(FormTest, CloseUnloadsAndEndsTheLoop) {
  EXPECT_FALSE(loop.ended());
  // close runs Form_Unload, ends the loop and leaves no timer due.
  loop.close();
  EXPECT_TRUE(loop.ended());
  EXPECT_EQ(window.log.back(), "unload");
  EXPECT_FALSE(loop.nextDue().has_value());
}

// 100 twips a character, 240 high: far from the estimate.
const form::TextMeasure kHundredEach = [](const form::Font&, const std::string& text) {
  // A measure that ignores the font and sizes text from its character count alone.
  return form::Size{static_cast<form::Twips>(100 * text.size()), 240};
};

TEST(Label, SizedToCaptionKeepsLeftAndTopWhileAFixedOneKeepsItsBox) {
  form::Label grows{"grows"};
  grows.measureWith(&kHundredEach);
  grows.left = 3735;
  grows.top = 3360;
  grows.width = 3240;
  grows.autoSize = true;
  // With autoSize, the caption sets width and height from the measure, 6 × 100 by 240, while left
  // and top stay put.
  grows.setCaption("abcdef");
  EXPECT_EQ(grows.left, 3735);
  EXPECT_EQ(grows.top, 3360);
  EXPECT_EQ(grows.width, 600);
  EXPECT_EQ(grows.height, 240);

  form::Label fixed{"fixed"};
  fixed.measureWith(&kHundredEach);
  fixed.width = 795;
  fixed.height = 585;
  // Without autoSize, the box stays 795 by 585 whatever the caption.
  fixed.setCaption("59");
  EXPECT_EQ(fixed.width, 795);
  EXPECT_EQ(fixed.height, 585);
}

// One label sized to its caption, in 9-point type.
struct CaptionForm : form::Form {
  CaptionForm() {
    // No measure is set here, so the label uses whatever its window supplies.
    label.autoSize = true;
    addControl(label);
  }
  form::Label label{"label"};
};

struct CaptionWindow : form::Window {
  explicit CaptionWindow(const form::Clock& clock) : form::Window(clock) {}
  // Reaches the label of the load that stands; a reload replaces it.
  form::Label& label() { return static_cast<CaptionForm&>(*form()).label; }
  std::unique_ptr<form::Form> createForm() override { return std::make_unique<CaptionForm>(); }
};

// The window's measure reaches the labels of the load that stands and of every
// later one, and no other window's; none, and the estimate serves: an em for
// "ab" in 9 points, 180 twips wide and 225 high.
TEST(Label, MeasuresWithItsWindowsMeasureInEveryLoad) {
  form::Clock clock;
  CaptionWindow window(clock);
  const auto widthFor = [&](const std::string& caption) {
    window.label().setCaption(caption);
    return window.label().width;
  };
  window.show();
  // The estimate gives 90 twips a character and 225 in height: 180 for "ab", 270 for "abc".
  EXPECT_EQ(widthFor("ab"), 180);
  EXPECT_EQ(window.label().height, 225);
  // From here on, this window's labels measure 100 twips a character, in this load and in later
  // ones.
  window.setTextMeasure(kHundredEach);
  EXPECT_EQ(widthFor("abc"), 300) << "the load that stands";
  window.unload();
  window.show();
  EXPECT_EQ(widthFor("abcd"), 400) << "a later load";
  EXPECT_EQ(window.label().height, 240);

  CaptionWindow other(clock);
  other.show();
  other.label().setCaption("abc");
  EXPECT_EQ(other.label().width, 270) << "another window keeps the estimate";

  // nullptr removes the measure and restores the estimate.
  window.setTextMeasure(nullptr);
  EXPECT_EQ(widthFor("ab"), 180) << "back to the estimate";
}

TEST(PixelRect, RoundsOnlyAtTheEdges) {
  form::Picture p{"p"};
  p.left = 4123;  // 274.87 pixels
  p.top = -1380;
  p.width = 795;
  p.height = 2925;
  // Each edge is rounded on its own: left 4123/15 gives 275, right 4918/15 gives 328, top -1380/15
  // is -92 and bottom 1545/15 is 103. w and h are differences of the rounded edges.
  const auto r = p.pixelRect();
  EXPECT_EQ(r.x, 275);
  EXPECT_EQ(r.y, -92);
  EXPECT_EQ(r.w, 328 - 275);
  EXPECT_EQ(r.h, 103 + 92);
  EXPECT_EQ(p.left, 4123) << "stored exactly as written";
}

}  // namespace

namespace {

// Three buttons side by side, taking the focus in the order c, a, b.
struct TabForm : form::Form {
  TabForm() {
    // The tab order c, a, b comes from the addTabStop calls, not from position or add order.
    for (form::Button* button : {&a, &b, &c}) {
      button->width = 150;
      button->height = 150;
      addControl(*button);
    }
    a.left = 0;
    b.left = 300;
    c.left = 600;
    addTabStop(c);
    addTabStop(a);
    addTabStop(b);
  }
  form::Button a{"a"};
  form::Button b{"b"};
  form::Button c{"c"};
};

struct TabWindow : form::Window {
  explicit TabWindow(const form::Clock& clock) : form::Window(clock) {}
  TabForm& f() { return static_cast<TabForm&>(*form()); }
  std::unique_ptr<form::Form> createForm() override { return std::make_unique<TabForm>(); }
};

struct FocusTest : ::testing::Test {
  form::Clock clock;
  TabWindow window{clock};
  form::EventLoop loop{window, clock};
  std::string clicked;
  void SetUp() override {
    window.show();
    for (form::Button* button : {&window.f().a, &window.f().b, &window.f().c}) {
      // Each click appends the button's name to clicked.
      button->click = [this, button] { clicked += button->name(); };
    }
  }
  std::string focusedName() {
    const form::Control* focused = window.f().focused();
    // Returns none when no control has the focus.
    return focused ? focused->name() : "none";
  }
};

TEST_F(FocusTest, TabCyclesOverTheShownEnabledStopsInTabOrder) {
  EXPECT_EQ(focusedName(), "none") << "nothing has the focus at load";
  window.f().a.visible = false;
  std::string forwards;
  for (int i = 0; i < 3; ++i) {
    // With a hidden, only c and b remain: going forward from no focus gives c, then b, then wraps
    // back to c.
    loop.moveFocus(false);
    forwards += focusedName();
  }
  EXPECT_EQ(forwards, "cbc");
  window.f().a.visible = true;
  window.f().b.enabled = false;
  std::string backwards;
  for (int i = 0; i < 3; ++i) {
    // Now b is disabled: going backward from c skips b to reach a, then c, then a.
    loop.moveFocus(true);
    backwards += focusedName();
  }
  EXPECT_EQ(backwards, "aca");
}

TEST_F(FocusTest, AClickFocusesAStopAndSpaceClicksTheFocusedOne) {
  EXPECT_FALSE(loop.pressFocused()) << "no focus, no click";
  // (5, 5) lies in a, which spans pixels 0 to 9; the click runs a's handler and gives a the focus.
  EXPECT_TRUE(loop.clickAt(5, 5));  // a
  EXPECT_EQ(focusedName(), "a");
  // Pressing the focused a runs its handler a second time.
  EXPECT_TRUE(loop.pressFocused());
  EXPECT_EQ(clicked, "aa");
  // A focused control that is hidden can take no key.
  window.f().a.visible = false;
  EXPECT_EQ(focusedName(), "none");
  EXPECT_FALSE(loop.pressFocused());
  EXPECT_EQ(clicked, "aa");
}

}  // namespace
