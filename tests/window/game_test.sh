#!/usr/bin/env bash
# A whole game in the real window, played with the mouse: Start, then the
# pieces one after another, each once the last flight is over. The monster
# wanders at random, so the game is won or lost; the test checks the ending
# that came (the closing scene, or the taunt), then Retry and the window
# loaded anew in its design state.
#   game_test.sh TAVREL CLOSE_WINDOW WORK_DIR
set -euo pipefail

tavrel=$1
close_window=$2
work=$3
program_dir=$(dirname "$tavrel")
mkdir -p "$work"
shot=$work/game.png

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

spots=("2520 8790" "3330 7980" "4140 8790" "4965 7980" "5775 8790" "7410 8790" "6585 7980")
# The piece picture's dark blue; neither the green, the grey hole nor the
# monster comes near it.
piece_fx='b > 0.3 && b - r > 0.2'
# The sun's reds, smoothed by scaling.
sun_fx='r - g > 0.3 && r - b > 0.3'

pieces_at() { count_where "$piece_fx" "$1" "$2" 795 795; }

# Slots showing a piece, with the slots' top at $1.
filled_slots() {
  local n=0 i
  for i in 0 1 2; do
    [ "$(count_where "$piece_fx" $((3638 + 1215 * i)) "$1" 1005 1005)" -ge 50 ] && n=$((n + 1))
  done
  echo "$n"
}

taunt_red() { count 255 0 0 3735 3360 6975 600; }
parting_red() { count 255 0 0 7410 4890 3300 600; }

start_game
wait_for 15 $(($(area 2475 720) / 2)) 0 255 255 4118 5970 2475 720 || fail "Start did not appear"
click_start
for i in "${!spots[@]}"; do
  set -- ${spots[$i]}
  [ "$(pieces_at "$1" "$2")" -ge 50 ] || fail "piece $i not shown after Start ($shot)"
done
echo "ok: seven pieces shown"

# A flight takes 58 or 66 ticks of 30 ms; the next click comes 2.2 s after
# the last, when the flight has surely ended.
landed=0
spent=0
rose=0
outcome=
for i in "${!spots[@]}"; do
  set -- ${spots[$i]}
  clicked=$(now_ms)
  click_at "$1" "$2" 795 795
  # Ten ticks lift it clear of its spot; on the way it shows higher up in
  # its own column (the monster never comes below 6538 twips, so the first
  # 14 ticks are safe from a catch).
  until take_shot && [ "$(pieces_at "$1" "$2")" -lt 10 ]; do
    [ $(($(now_ms) - clicked)) -lt 1500 ] || fail "piece $i did not rise after its click ($shot)"
    [ "$(count_where "$piece_fx" "$1" $(($2 - 1500)) 795 1400)" -ge 50 ] && rose=$((rose + 1)) && cp "$shot" "$work/rising.png"
    sleep 0.02
  done
  take_shot && [ "$(count_where "$piece_fx" "$1" $(($2 - 2500)) 795 2400)" -ge 50 ] && rose=$((rose + 1)) && cp "$shot" "$work/rising.png"
  rest=$((clicked + 2200 - $(now_ms)))
  [ "$rest" -le 0 ] || sleep "$(awk -v ms="$rest" 'BEGIN {print ms / 1000}')"
  take_shot
  spent=$((spent + 1))
  if [ "$(parting_red)" -ge 50 ]; then
    outcome=win
    landed=$((landed + 1))
    break
  fi
  if [ "$(taunt_red)" -ge 50 ]; then
    outcome=loss
    break
  fi
  now_filled=$(filled_slots 720)
  [ "$now_filled" -eq "$landed" ] || [ "$now_filled" -eq $((landed + 1)) ] ||
    fail "after piece $i: $now_filled slots filled, $landed before ($shot)"
  landed=$now_filled
  echo "ok: piece $i flew, $landed in the hole"
done
[ "$rose" -gt 0 ] || fail "no screenshot showed a piece rising in its column"
echo "ok: a piece seen rising in its column"
if [ -z "$outcome" ]; then
  # Seven pieces spent: the game must have ended with the last flight.
  sleep 1
  take_shot
  fail "seven pieces spent and neither the win nor the loss shows ($shot)"
fi
retry_shown || fail "no Retry button at the end ($shot)"
expect_at_least "homepage button" $(($(area 1245 375) / 2)) 255 0 255 9330 240 1245 375
for i in "${!spots[@]}"; do
  set -- ${spots[$i]}
  [ "$(pieces_at "$1" "$2")" -lt 10 ] || fail "piece $i still shown after the end ($shot)"
done
cp "$shot" "$work/end.png"

case $outcome in
  win)
    [ "$landed" -eq 3 ] || fail "won with $landed pieces in the hole"
    echo "ok: won with the third piece in the hole after $spent pieces"
    expect_at_least "yellow exit label" 100 255 255 0 3735 3360 3240 525
    expect_none "no rays yet" 128 0 128 3480 1400 3100 1500
    # The slots and the hole sink for 4.7 s, the hole shrinks for 4.6 s,
    # then the sun, the rays and the people come.
    wait_for 14 20 128 0 128 3480 1400 3100 1500 || fail "no purple rays within 14 s of the win ($shot)"
    [ "$(count_where "$sun_fx" 3878 0 2955 1545)" -ge 500 ] || fail "no sun at the top ($shot)"
    echo "ok: sun and rays of the closing scene"
    expect_at_least "cyan closing words" 50 0 255 255 4485 4620 1815 360
    [ "$(filled_slots 3020)" -eq 3 ] || fail "the three filled slots are not down at 3020 twips ($shot)"
    echo "ok: the three filled slots sank"
    expect_none "the hole has shrunk away" 128 128 128 2423 0 5865 3000
    ;;
  loss)
    [ "$spent" -eq 7 ] || fail "lost after only $spent pieces ($shot)"
    # The last piece may have landed too.
    now_filled=$(filled_slots 720)
    [ "$now_filled" -eq "$landed" ] || [ "$now_filled" -eq $((landed + 1)) ] ||
      fail "at the loss $now_filled slots filled, $landed before the last piece ($shot)"
    landed=$now_filled
    [ "$landed" -lt 3 ] || fail "lost with $landed pieces in the hole"
    echo "ok: lost with $landed pieces in the hole after all seven"
    expect_at_least "red taunt" 100 255 0 0 3735 3360 6975 600
    ;;
esac
expect_alone

# Retry: the window as it was at start. The entry label goes 2.08 s after
# the reload, so the screenshot must come before that.
click_at 9330 720 1245 375
clicked=$(now_ms)
until take_shot && ! retry_shown && [ "$(count 255 255 0 3735 3360 3240 525)" -ge 200 ]; do
  [ $(($(now_ms) - clicked)) -lt 2000 ] || break
  sleep 0.02
done
if [ $(($(now_ms) - clicked)) -ge 2000 ]; then
  retry_shown && fail "Retry still shown 2 s after its click ($shot)"
  echo "SKIPPED: the entry label check, no screenshot came within 2 s of Retry"
else
  expect_at_least "yellow entry label" 200 255 255 0 3735 3360 3240 525
fi
expect_at_least "grey hole" $(($(area 5865 2265) * 6 / 10)) 128 128 128 2423 0 5865 2265
expect_at_least "dark-grey title" 100 64 64 64 4463 150 1785 360
expect_at_least "orange 60" 100 255 128 0 9630 1470 795 585
[ "$(filled_slots 720)" -eq 0 ] || fail "slots not empty after Retry ($shot)"
expect_at_least "sunken slot frame" 40 255 255 255 3638 1665 1005 60
expect_none "no Start button" 0 255 255 4118 5970 2475 720
expect_none "no homepage button" 255 0 255 9330 240 1245 375
expect_none "no Retry button" 240 240 240 9330 720 1245 375
expect_none "no taunt" 255 0 0 0 0 10710 10410
expect_none "no rays" 128 0 128 0 0 10710 10410
expect_alone
close_and_expect_exit
