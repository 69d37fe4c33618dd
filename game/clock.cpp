// Start and the one-minute clock.
#include "counts.h"
#include "tavrel.h"

namespace game {

void Tavrel::st_Click() {
  TavrelForm& f = controls();
  f.gamecou.setEnabled(true);
  f.gametime.setEnabled(true);
  sendSound("play", sounds::gameTune);
  for (auto& piece : f.tav) {
    piece.visible = true;
  }
  f.st.visible = false;
}

void Tavrel::gamecou_Timer() {
  TavrelForm& f = controls();
  if (numberIn(f.cou) > 0) {
    takeOneFrom(f.cou);
  }
}

// Never stopped: every further minute repeats the end of the game.
void Tavrel::gametime_Timer() {
  controls().cou.visible = false;
  EndGame();
}

}  // namespace game
