// The counts that the game keeps as decimal texts: the landed and caught
// counts and the piece index in hidden fields, the seconds in a caption. A
// count is read afresh at every use, in double precision, and written back as
// text.
#pragma once

#include "form.h"
#include "services.h"

namespace game {

// The number that a field's text or a label's caption reads as.
inline double numberIn(const form::TextField& field) { return platform::numberFromText(field.text()); }
inline double numberIn(const form::Label& label) { return platform::numberFromText(label.caption()); }

// One more in a field: the write runs its Change handler before it returns.
inline void addOneTo(form::TextField& field) { field.setText(platform::textFromNumber(numberIn(field) + 1)); }
// One less in a caption.
inline void takeOneFrom(form::Label& label) { label.setCaption(platform::textFromNumber(numberIn(label) - 1)); }

}  // namespace game
