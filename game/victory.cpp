// After a win: the slots and the hole sink, the hole shrinks away, and the
// closing scene of sun, rays and people plays until the window unloads.
#include <cstdint>

#include "tavrel.h"

namespace game {

namespace {

// The frame that a counter names, always inside the array.
std::size_t frameOf(std::int32_t step, int frames) {
  return static_cast<std::size_t>((step % frames + frames) % frames);
}

// At the 32-bit limit the counter starts over at the small value that names
// the next frame, so the cycle goes on unbroken and nothing overflows.
std::int32_t nextStep(std::int32_t step, int frames) {
  return step == INT32_MAX ? (INT32_MAX % frames + 1) % frames : step + 1;
}

}  // namespace

void Tavrel::tav2T_Timer() {
  TavrelForm& f = controls();
  if (f.tav2[0].top < f.Text4.top) {
    for (auto& slot : f.tav2) {
      slot.top = slot.top + 50;
    }
    f.ho.top = f.ho.top + 50;
  } else if (f.tav2[0].top >= f.Text4.top) {
    f.tav2T.setEnabled(false);
    f.hole.setEnabled(true);
  }
}

void Tavrel::hole_Timer() {
  TavrelForm& f = controls();
  if (f.ho.width > 100) {
    f.ho.width = f.ho.width - 100;
    f.ho.left = f.ho.left + 50;
  } else {
    f.ho.width = 0;
  }
  if (f.ho.height > 50) {
    f.ho.height = f.ho.height - 50;
    f.ho.top = f.ho.top + 25;
  } else {
    f.ho.height = 0;
    f.sun.visible = true;
    f.Label4.visible = true;
    f.sigaiT.setEnabled(true);
    f.hitoT.setEnabled(true);
  }
}

void Tavrel::sigaiT_Timer() {
  TavrelForm& f = controls();
  for (auto& segment : f.sigai) {
    segment.visible = false;
  }
  const std::size_t k = frameOf(SigaiStep, 6);
  f.sigai[k].visible = true;
  f.sigai[k + 6].visible = true;
  f.sigai[k + 12].visible = true;
  SigaiStep = nextStep(SigaiStep, 6);
}

void Tavrel::hitoT_Timer() {
  TavrelForm& f = controls();
  for (auto& person : f.hito) {
    person.visible = false;
  }
  f.hito[frameOf(HitoStep, 4)].visible = true;
  HitoStep = nextStep(HitoStep, 4);
}

}  // namespace game
