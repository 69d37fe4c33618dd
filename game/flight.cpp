// A piece's launch and its flight up to the hole.
#include <cmath>

#include "counts.h"
#include "tavrel.h"
#include "twips.h"

namespace game {

namespace {

// The piece that Text1 names, its number rounded half to even.
form::Picture& flyingPiece(TavrelForm& f) {
  // at() throws std::out_of_range for an index outside the seven pieces.
  const auto index = static_cast<std::int16_t>(std::nearbyint(numberIn(f.Text1)));
  return f.tav.at(static_cast<std::size_t>(index));
}

void enableAllPieces(TavrelForm& f) {
  for (auto& piece : f.tav) {
    piece.enabled = true;
  }
}

// The bottom edge of the hole.
form::Twips goalLine(const TavrelForm& f) { return twipsSum(f.ho.top, f.ho.height); }

// Edges that just meet count as touching. With def at left 4190 and width 2115, and a piece 795
// wide, lefts from 3395 to 6305 pass the horizontal test.
bool touchesAntagonist(const form::Picture& piece, const form::Picture& def) {
  const auto l = piece.left;
  const auto t = piece.top;
  const bool fromLeft = l >= twipsSum(def.left, -piece.width);
  const bool fromRight = l <= twipsSum(def.left, def.width);
  const bool fromAbove = t >= twipsSum(def.top, -piece.height);
  const bool fromBelow = t <= twipsSum(def.top, def.height);
  return fromLeft && fromRight && fromAbove && fromBelow;
}

}  // namespace

void Tavrel::tav_Click(std::int16_t index) {
  TavrelForm& f = controls();
  f.Text1.setText(platform::textFromNumber(f.tav.at(static_cast<std::size_t>(index)).index()));
  for (auto& piece : f.tav) {
    piece.enabled = false;
  }
  // Only the flying piece stays enabled while it flies.
  flyingPiece(f).enabled = true;
  f.sele.setEnabled(true);
}

void Tavrel::sele_Timer() {
  TavrelForm& f = controls();
  // The piece rises 100 twips per 30 ms tick. A lower-row piece starting at 8790 needs 66 ticks to
  // reach 2265 and stops at 2190.
  if (flyingPiece(f).top > goalLine(f)) {
    flyingPiece(f).top = twipsSum(flyingPiece(f).top, -100);
  }

  // The catch is tested before the goal line, so a piece that reaches both at once counts as
  // caught.
  if (touchesAntagonist(flyingPiece(f), f.def)) {
    flyingPiece(f).visible = false;
    // Its Change handler runs here, before sele stops, and may already end the game.
    addOneTo(f.Text4);
    f.sele.setEnabled(false);
    enableAllPieces(f);
    return;
  }

  if (flyingPiece(f).top <= goalLine(f)) {
    flyingPiece(f).visible = false;
    sendSound("play", sounds::landed);
    addOneTo(f.Text2);
    f.sele.setEnabled(false);
    enableAllPieces(f);
  }
}

}  // namespace game
