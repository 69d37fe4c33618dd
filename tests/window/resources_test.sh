#!/usr/bin/env bash
# The game in a real window, run from a damaged copy of its program folder
# or in a poor environment, played through with the mouse: the read-me
# label, Start, the pieces, the homepage button after the end, and Retry.
# It must keep running in its one window, with no dialog, show the end of
# the game, and exit with status 0 when the window manager closes it.
#   resources_test.sh VARIANT TAVREL CLOSE_WINDOW WORK_DIR
# Variants:
#   missing:  no sound files, no read-me, no opener on PATH, the sun picture
#             missing and the piece picture garbage
#   garbage:  every sound file garbage, the monster picture garbage, a
#             people picture and all icons missing
#   nodevice: no audio device opens, fontconfig knows no Japanese font, and
#             the font alias file is missing
set -euo pipefail

variant=$1
close_window=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
shot=$work/shot.png
program_dir=$work/program
cp -r "$(dirname "$2")" "$program_dir"
tavrel=$program_dir/$(basename "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

readme=$program_dir/お読みください.txt
sounds=(tavrelgame1.mid tavrelgame2.mid tavrelin.mp3 lose1.mp3)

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

# Waits up to 3 s for the stand-in opener's line number $1 and compares it.
expect_opened() {
  local line=$1 want=$2 got=
  for _ in $(seq 60); do
    got=$(sed -n "${line}p" "$opened" 2>/dev/null) || true
    [ -n "$got" ] && break
    sleep 0.05
  done
  [[ $got =~ $want ]] || fail "opener call $line: '$got', expected /$want/"
  echo "ok: opener got $got"
}

spots=("2520 8790" "3330 7980" "4140 8790" "4965 7980" "5775 8790" "7410 8790" "6585 7980")
# Red words, in whatever font: the taunt, or after a win the parting line.
red_words() { count_where 'r > 0.6 && g < 0.3 && b < 0.3' 3735 3360 6975 2100; }

start_game "${game_env[@]}"
wait_for 15 $(($(area 2475 720) / 2)) 0 255 255 4118 5970 2475 720 || fail "Start did not appear ($shot)"
echo "ok: Start shown"

click_at 300 1050 1905 285
sleep 0.5
expect_alone
if [ -f "$readme" ]; then
  expect_opened 1 "^$readme\$"
else
  echo "ok: survived a click on the read-me label with no read-me and no opener"
fi

click_start

# A flight takes 2 s at most; a click 2.2 s after the last reaches a piece.
spent=0
for i in "${!spots[@]}"; do
  set -- ${spots[$i]}
  click_at "$1" "$2" 795 795
  spent=$((spent + 1))
  sleep 2.2
  take_shot
  retry_shown && break
done
retry_shown || { sleep 1 && take_shot && retry_shown; } || fail "no end of the game after $spent pieces ($shot)"
[ "$(red_words)" -ge 30 ] || fail "no red taunt or parting line at the end ($shot)"
echo "ok: the game ended after $spent pieces"
expect_alone

click_at 9330 240 1245 375
sleep 0.5
expect_alone
if [ -f "$readme" ]; then
  expect_opened 2 '^[a-z]+://'
else
  echo "ok: survived a click on homepage with no opener"
fi

click_at 9330 720 1245 375
deadline=$((SECONDS + 3))
until take_shot && ! retry_shown; do
  [ $SECONDS -lt $deadline ] || fail "Retry still shown after its click ($shot)"
  sleep 0.05
done
expect_at_least "grey hole after Retry" $(($(area 5865 2265) * 6 / 10)) 128 128 128 2423 0 5865 2265
expect_none "no homepage button after Retry" 255 0 255 9330 240 1245 375
expect_alone
close_and_expect_exit
