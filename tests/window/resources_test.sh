#!/usr/bin/env bash
# The game in a real window, run from a damaged copy of its program folder
# or in a poor environment, played through with the mouse: the read-me
# label, Start, the pieces, the homepage button after the end, and Retry.
# It must keep running in its one window, with no dialog, show the end of
# the game, exit with status 0 when the window manager closes it, and name
# on stderr, once each, the files it could not use.
#   resources_test.sh VARIANT TAVREL CLOSE_WINDOW WORK_DIR
# Variants:
#   missing:  no sound files, no read-me, no opener on PATH, the sun picture
#             missing and the piece picture garbage
#   garbage:  every sound file garbage, the monster picture garbage, a
#             people picture and all icons missing
#   nodevice: no audio device opens, fontconfig knows no Japanese font, and
#             the font alias file is missing
#   unusable: what no decoder may see: named pipes nobody writes as the
#             monster's and the sun's pictures, the victory tune and the
#             font alias file; a folder as the game tune; a terabyte of
#             nothing as the landing chime; a link to nowhere as the loss
#             chime; a device as one of the icon's images
set -euo pipefail

variant=$1
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
begin_window_test "${@:2}"
copy_program

readme=$program_dir/$TAVREL_README
read -ra sounds <<<"$TAVREL_SOUNDS"  # the build's list

# The first bytes of the real file, so that the format is recognised, then
# junk: the decoder gets past the header and into the rubbish.
spoil() {
  local file=$1 head
  head=$(head -c 32 "$file" | base64 -w0)
  { base64 -d <<<"$head"; printf 'tavrel garbage %.0s' $(seq 200); } >"$file.tmp"
  mv "$file.tmp" "$file"
}

# A stand-in opener that notes what it was asked to open.
opened=$work/opened.txt
recording_opener() {
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  game_env+=(PATH="$work/bin")
}

game_env=()
case $variant in
  missing)
    for s in "${sounds[@]}"; do rm "$program_dir/$s"; done
    rm "$readme" "$program_dir/assets/sun.png"
    spoil "$program_dir/assets/piece.png"
    mkdir -p "$work/empty"
    game_env+=(PATH="$work/empty")
    ;;
  garbage)
    for s in "${sounds[@]}"; do spoil "$program_dir/$s"; done
    spoil "$program_dir/assets/antagonist.png"
    rm -r "$program_dir/assets/two_children.png" "$program_dir/assets/icons"
    recording_opener
    ;;
  unusable)
    for f in assets/antagonist.png assets/sun.png tavrelgame2.mid tavrel-fonts.conf; do
      rm "$program_dir/$f"
      mkfifo "$program_dir/$f"
    done
    rm "$program_dir/tavrelgame1.mid" "$program_dir/tavrelin.mp3" "$program_dir/lose1.mp3"
    mkdir "$program_dir/tavrelgame1.mid"
    truncate -s 1T "$program_dir/tavrelin.mp3"
    ln -s "$work/nowhere" "$program_dir/lose1.mp3"
    ln -sf /dev/zero "$program_dir/assets/icons/tavrel-48.png"
    recording_opener
    ;;
  nodevice)
    rm "$program_dir/tavrel-fonts.conf"
    mkdir -p "$work/fontcache"
    cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/fontcache</cachedir>
</fontconfig>
EOF
    game_env+=(SDL_AUDIODRIVER=nonexistent FONTCONFIG_FILE="$work/fonts.conf")
    recording_opener
    ;;
  *)
    fail "unknown variant $variant"
    ;;
esac

# Waits for the stand-in opener's line number $1 and compares it.
expect_opened() {
  local line=$1 want=$2 got='' deadline=$((SECONDS + 30))
  until got=$(sed -n "${line}p" "$opened" 2>/dev/null) && [ -n "$got" ]; do
    [ $SECONDS -lt $deadline ] || fail "opener call $line: none within 30 s, expected /$want/"
    sleep 0.05
  done
  [[ $got =~ $want ]] || fail "opener call $line: '$got', expected /$want/"
  echo "ok: opener got $got"
}

# Red words, in whatever font: the taunt of a loss.
taunt_red() { count_where 'r > 0.6 && g < 0.3 && b < 0.3' "${taunt_area[@]}"; }
# Either ending, both for good: the taunt of a loss, or the closing scene's
# purple rays, drawn as lines, after a win.
either_ending() {
  local red purple
  red=$(taunt_red) || red=-1
  purple=$(count 128 0 128 "${rays_area[@]}") || purple=-1
  seen="$red red taunt pixels (a loss: at least 30) and $purple purple ray pixels (a win: at least 20)"
  [ "$red" -ge 30 ] || [ "$purple" -ge 20 ]
}

# The pieces are clicked until the game ends, whether or not their picture
# shows; the minute ends it at the latest.
launch_until_the_end() {
  if ! click_pieces_until 120 retry_shown; then
    keep_shot "no end of the game"
    fail "no end of the game within 120 s of Start: $seen ($judged)"
  fi
  keep_shot "the end of the game"
  echo "ok: the game ended after $clicks clicks on the pieces"
}

start_game "${game_env[@]}"
expect_within "Start shown once the monster has arrived" 60 start_shown

click_at "${readme_box[@]}"
if [ -f "$readme" ]; then
  expect_opened 1 "^$readme\$"
else
  echo "note: clicked the read-me label with no read-me and no opener; the game must go on alone"
fi

click_start
launch_until_the_end
expect_within "the taunt or the closing scene" 60 either_ending
expect_alone

click_at "${homepage_box[@]}"
if [ -f "$readme" ]; then
  expect_opened 2 '^[a-z]+://'
else
  echo "note: clicked homepage with no opener; the game must go on alone"
fi

click_at "${retry_box[@]}"
expect_within "Retry gone after its click" 30 retry_gone
expect_at_least "grey hole after Retry" $(($(box_area "${hole_box[@]}") * 6 / 10)) 128 128 128 "${hole_box[@]}"
expect_none "no homepage button after Retry" 255 0 255 "${homepage_box[@]}"
expect_alone
close_and_expect_exit

cannot_use() { said_once "tavrel: cannot use $program_dir/$1: $2"; }
case $variant in
  missing)
    for s in "${sounds[@]}"; do cannot_use "$s" missing; done
    cannot_use assets/sun.png missing
    cannot_use assets/piece.png "cannot be decoded"
    said_once "tavrel: cannot open $readme: missing"
    said_once "tavrel: cannot open http" ": the desktop's opener xdg-open could not be started"
    ;;
  garbage)
    cannot_use assets/antagonist.png "cannot be decoded"
    cannot_use assets/two_children.png missing
    for size in $TAVREL_ICON_SIZES; do cannot_use "assets/icons/tavrel-$size.png" missing; done
    ;;
  nodevice)
    said_once "tavrel: no sound: "
    cannot_use tavrel-fonts.conf missing
    said_once 'tavrel: the font found for "ＭＳ Ｐゴシック", ' ", lacks characters of the texts: they may not show"
    ;;
  unusable)
    for f in assets/antagonist.png assets/sun.png tavrelgame2.mid tavrel-fonts.conf; do
      cannot_use "$f" "not a regular file but a named pipe"
    done
    cannot_use tavrelgame1.mid "not a regular file but a folder"
    cannot_use tavrelin.mp3 "too big (1099511627776 bytes; at most "
    cannot_use lose1.mp3 "missing (a symbolic link that leads nowhere)"
    cannot_use assets/icons/tavrel-48.png "not a regular file but a device"
    ;;
esac
