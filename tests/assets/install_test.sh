#!/usr/bin/env bash
# Installs a built tree into a prefix in the work folder and checks what a
# desktop needs: the program folder, the launcher, a valid desktop entry and
# the theme icons. Then starts the game through the installed launcher from
# another folder on an X server of its own, waits for its window, and closes
# it as a window manager does.
#   install_test.sh BUILD_DIR CLOSE_WINDOW WORK_DIR
# The build's lists of files come in the environment (tests/CMakeLists.txt):
# TAVREL_PICTURES, TAVREL_SOUNDS, TAVREL_README, TAVREL_THEME_ICON_SIZES.
set -euo pipefail
build=$1
close_window=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
window_tests=$here/../window

if [ "${4:-}" = --start ]; then
  # On the X server: the launcher, started from /, has to find the program
  # folder itself. window_globals, unlike begin_window_test, leaves the work
  # folder as it is: it holds the installed tree.
  # shellcheck source=../window/lib.sh
  source "$window_tests/lib.sh"
  window_globals "$work/prefix/bin/tavrel" "$close_window" "$work"
  program_dir=/
  start_game
  echo "ok: the installed launcher brought up the tavrel window"
  close_and_expect_exit
  exit 0
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

program="$prefix/lib/tavrel"
read -ra sounds <<<"$TAVREL_SOUNDS"
read -ra pictures <<<"$TAVREL_PICTURES"
read -ra theme_sizes <<<"$TAVREL_THEME_ICON_SIZES"
files=(tavrel "${sounds[@]}" "$TAVREL_README" assets/tavrel.ico)
for picture in "${pictures[@]}"; do files+=("assets/$picture.png"); done
for size in "${theme_sizes[@]}"; do files+=("assets/icons/tavrel-$size.png"); done
for f in "${files[@]}"; do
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

for size in "${theme_sizes[@]}"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tavrel.png"
  [ -f "$icon" ] || fail "no ${size}x${size} theme icon"
  cmp -s "$icon" "$program/assets/icons/tavrel-$size.png" || fail "$icon is not the $size px icon"
done
echo "ok: installed tree"

bash "$window_tests/on_display.sh" bash "$here/install_test.sh" "$build" "$close_window" "$work" --start
