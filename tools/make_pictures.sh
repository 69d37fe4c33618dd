#!/usr/bin/env bash
# Renders the game's pictures from their SVG sources in assets/ at the exact
# pixel sizes the game expects. Needs rsvg-convert (librsvg2-bin) and the IPA
# Gothic font (the monster's name is lettered in it).
set -euo pipefail
cd "$(dirname "$0")/../assets"

while read -r name width height; do
  rsvg-convert --width "$width" --height "$height" --format png \
    --output "$name.png" "$name.svg"
done <<'LIST'
antagonist 251 197
piece 132 147
sun 325 320
three_women 312 457
two_children 229 183
sun_hat_woman 283 431
dark_figure 160 145
LIST
