// The score rules: landed pieces fill the slots, the third one wins, and
// seven spent pieces end the game.
#include <array>

#include "counts.h"
#include "tavrel.h"

namespace game {

namespace {

const std::array<const char*, 5> kPartingLines{"あばよ", "この位にしとくか", "次は見てろよ", "やられたよ",
                                               "みくびったか"};

void fillSlots(TavrelForm& f, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    f.tav2[i].picture = f.tav3.picture;
  }
}

}  // namespace

void Tavrel::Text2_Change() {
  TavrelForm& f = controls();
  const double landed = numberIn(f.Text2);
  if (landed == 1) {
    fillSlots(f, 1);
  } else if (landed == 2) {
    fillSlots(f, 2);
  } else if (landed == 3) {
    fillSlots(f, 3);
    f.fuT.setEnabled(false);
    f.futT.setEnabled(true);
    f.Label2.visible = true;
    f.Label3.visible = true;
    f.Label3.foreColor = colors::red;
    f.Label2.setCaption("フロン君退場");
    showPickedLine(f.Label3, kPartingLines);
    EndGame();
  }
  applyEndRule();
}

void Tavrel::Text4_Change() { applyEndRule(); }

// All seven pieces spent: the counts are read afresh, caught first.
void Tavrel::applyEndRule() {
  TavrelForm& f = controls();
  const double caught = numberIn(f.Text4);
  const double landed = numberIn(f.Text2);
  if (caught + landed == 7) {
    EndGame();
  }
}

}  // namespace game
