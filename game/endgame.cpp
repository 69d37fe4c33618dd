// The end of a game, lost or won. It has no guard against running again: each
// call repeats every step on the window as it then stands.
#include <array>

#include "counts.h"
#include "tavrel.h"

namespace game {

namespace {

const std::array<const char*, 5> kTaunts{"いい調子だぜ！", "いつでもおいで！", "もっかいかな？",
                                         "この動きについてこれるかな", "簡単にはいかないよ！"};

}  // namespace

void Tavrel::EndGame() {
  TavrelForm& f = controls();
  f.Command1.visible = true;
  f.re.visible = true;
  for (auto& piece : f.tav) {
    piece.visible = false;
  }
  sendSound("close", sounds::gameTune);
  if (numberIn(f.Text2) != 3) {
    sendSound("play", sounds::lost);
    f.Label2.visible = true;
    f.Label2.foreColor = colors::red;
    showPickedLine(f.Label2, kTaunts);
  } else if (numberIn(f.Text2) == 3) {
    sendSound("play", sounds::victoryTune);
    f.Label1[0].visible = false;
    f.tav2T.setEnabled(true);
  }
  f.gamecou.setEnabled(false);
}

}  // namespace game
