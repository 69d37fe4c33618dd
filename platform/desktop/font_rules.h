// The check of the font alias file beside the program before fontconfig sees
// it. fontconfig follows whatever a rule file says: an <include> of a device
// or a pipe, or a <dir> of a whole disk, would hold up the start for ever.
// So the file may hold alias rules only: the root <fontconfig>, its <alias>
// elements, and in these <family>, <prefer>, <accept> and <default>.
#pragma once

#include <string>
#include <vector>

namespace desktop {

// Why the bytes of a font alias file must not reach fontconfig, in the
// player's words; empty when they hold alias rules only. The XML is read as
// fontconfig reads it (expat, as UTF-8), without fetching anything it names.
std::string fontRulesProblem(const std::vector<unsigned char>& bytes);

}  // namespace desktop
