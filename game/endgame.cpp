// The end of a game, lost or won. It has no guard against running again: each
// call repeats every step on the window as it then stands.
#include <array>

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
  if (platform::numberFromText(f.Text2.text()) != 3) {
    sendSound("play", sounds::lost);
    f.Label2.visible = true;
    f.Label2.foreColor = colors::red;
    const std::int16_t taunt = chooseOneOf(5);
    if (taunt >= 0 && taunt < static_cast<std::int16_t>(kTaunts.size())) {
      f.Label2.setCaption(kTaunts[static_cast<std::size_t>(taunt)]);
    }
  } else if (platform::numberFromText(f.Text2.text()) == 3) {
    sendSound("play", sounds::victoryTune);
    f.Label1[0].visible = false;
    f.tav2T.setEnabled(true);
  }
  f.gamecou.setEnabled(false);
}

}  // namespace game
