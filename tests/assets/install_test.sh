#!/bin/sh
# Installs a built tree into a scratch prefix and checks what a desktop needs:
# the program folder, the launcher, a valid desktop entry and the theme icons.
# Then starts the game through the installed launcher on a virtual X display
# and waits for its window. Usage: install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

program="$prefix/lib/tavrel"
for f in tavrel tavrelgame1.mid tavrelgame2.mid tavrelin.mp3 lose1.mp3 \
         お読みください.txt assets/tavrel.ico assets/icons/tavrel-48.png \
         assets/antagonist.png assets/piece.png assets/sun.png \
         assets/three_women.png assets/two_children.png \
         assets/sun_hat_woman.png assets/dark_figure.png; do
  [ -f "$program/$f" ] || fail "missing lib/tavrel/$f"
done
[ -x "$program/tavrel" ] || fail "lib/tavrel/tavrel is not executable"
[ -x "$prefix/bin/tavrel" ] || fail "no launcher bin/tavrel"

desktop="$prefix/share/applications/tavrel.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx "Exec=$prefix/bin/tavrel" "$desktop" || fail "Exec does not name the launcher"
grep -qx "Path=$program" "$desktop" || fail "Path does not name the program folder"
grep -qx "Icon=tavrel" "$desktop" || fail "Icon is not tavrel"

for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tavrel.png"
  [ -f "$icon" ] || fail "no ${size}x${size} theme icon"
  cmp -s "$icon" "$program/assets/icons/tavrel-$size.png" || fail "$icon is not the $size px icon"
done

# Start from another folder: the launcher itself has to find the program folder.
on_display=$(dirname "$0")/../window/on_display.sh
cd /
bash "$on_display" sh -c '
  "$1/bin/tavrel" &
  game=$!
  found=""
  for i in $(seq 1 100); do
    if xdotool search --name "^tavrel\$" >/dev/null 2>&1; then found=yes; break; fi
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  [ -n "$found" ]
' sh "$prefix" || fail "the installed launcher did not bring up the tavrel window"
echo "install ok"
