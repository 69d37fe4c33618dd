// Arithmetic on the toolkit's positions.
#pragma once

#include "form.h"

namespace game {

// A bound formed as a sum or difference of positions is worked out in double
// precision and taken in single precision before it is compared, because the
// toolkit stores positions as single precision. A difference is the sum with
// a negated term, which is exact.
inline form::Twips twipsSum(double a, double b, double c = 0) { return static_cast<form::Twips>(a + b + c); }

}  // namespace game
