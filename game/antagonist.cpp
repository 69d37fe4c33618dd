// The gas monster: its entry, its wandering beneath the hole and its exit.
#include "tavrel.h"
#include "twips.h"

namespace game {

namespace {

// The left edge at or below which the entry has arrived.
constexpr form::Twips kArrivalLeft = 4283;

}  // namespace

void Tavrel::fugT_Timer() {
  TavrelForm& f = controls();
  f.def.left = f.def.left - 100;
  f.def.top = f.def.top - 70;
  if (f.def.left <= kArrivalLeft) {
    f.fugT.setEnabled(false);
    f.fuT.setEnabled(true);
    f.Label2.visible = false;
    f.Label3.visible = false;
    f.st.visible = true;
    for (auto& piece : f.tav) {
      piece.enabled = true;
    }
  }
}

// One move per tick: back inside the zone beneath the hole when it stands on
// or past a bound, else a random jump.
void Tavrel::fuT_Timer() {
  TavrelForm& f = controls();
  const auto leftBound = f.ho.left;
  const auto rightBound = twipsSum(f.ho.left, f.ho.width, -f.def.width);
  const auto topBound = twipsSum(f.ho.top, f.ho.height);
  const auto bottomBound = twipsSum(f.Text1.top, -f.def.height);

  if (f.def.left <= leftBound) {
    f.def.left = f.def.left + 2000;
  } else if (f.def.left >= rightBound) {
    f.def.left = f.def.left - 2000;
  } else if (f.def.top <= topBound) {
    f.def.top = f.def.top + 700;
  } else if (f.def.top >= bottomBound) {
    f.def.top = f.def.top - 700;
  } else {
    const std::int16_t direction = chooseOneOf(4);
    const auto step = static_cast<std::int16_t>(chooseOneOf(500) + 700);
    const bool right = direction == 0 || direction == 2;
    const bool down = direction == 0 || direction == 3;
    f.def.left = f.def.left + static_cast<form::Twips>(right ? step + 500 : -(step + 500));
    f.def.top = f.def.top + static_cast<form::Twips>(down ? step : -step);
  }
}

void Tavrel::futT_Timer() {
  TavrelForm& f = controls();
  f.def.left = f.def.left + 100;
  if (f.def.left > f.scaleWidth) {
    f.futT.setEnabled(false);
    f.Label2.visible = false;
    f.Label3.visible = false;
  }
}

}  // namespace game
