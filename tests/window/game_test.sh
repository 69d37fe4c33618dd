#!/usr/bin/env bash
# A whole game in the real window, played with the mouse: Start, then the
# pieces one after another, each once the last flight is over (the piece gone
# from its column, the count's effect on screen). The monster wanders at
# random, so the game is won or lost; the test checks the ending that came
# (the closing scene, or the taunt), then Retry and the window loaded anew in
# its design state. Pieces are launched only in the first 40 s of the minute:
# a machine too busy to fly all seven by then leaves the end to the clock,
# and that loss is checked as such.
#   game_test.sh TAVREL CLOSE_WINDOW WORK_DIR
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
begin_window_test "$@"

launch_until_ms=40000
# The sun's reds, smoothed by scaling.
sun_fx='r - g > 0.3 && r - b > 0.3'

# Slots showing a piece, with the slots' top at $1.
filled_slots() {
  local n=0 left
  for left in "${slot_lefts[@]}"; do
    [ "$(count_where "$piece_fx" "$left" "$1" "$slot_size" "$slot_size")" -ge 50 ] && n=$((n + 1))
  done
  echo "$n"
}

taunt_shown() { at_least 50 255 0 0 "${taunt_area[@]}"; }

# Counts a screenshot that shows piece $1 on its way up, between the goal
# line and its place, once for each flight.
rose=0
rising_seen=
note_rising() {
  local left top
  read -r left top <<<"${spots[$1]}"
  [ -z "$rising_seen" ] || return 0
  if [ "$(count_where "$piece_fx" "$left" "$goal" "$piece_size" $((top - goal)))" -ge 50 ]; then
    rising_seen=yes
    rose=$((rose + 1))
    keep_shot "piece $1 rising"
  fi
}

# Checks for expect_within, on piece $1.
piece_left() {
  local left top n
  read -r left top <<<"${spots[$1]}"
  note_rising "$1"
  n=$(pieces_at "$left" "$top") || n=-1
  seen="$n piece pixels at its place, expected fewer than 10"
  [ "$n" -ge 0 ] && [ "$n" -lt 10 ]
}

flight_over() {
  local left top n
  read -r left top <<<"${spots[$1]}"
  note_rising "$1"
  n=$(count_where "$piece_fx" "$left" "$goal" "$piece_size" $((top + piece_size - goal))) || n=-1
  seen="$n piece pixels in its column from the goal line down, expected fewer than 10"
  [ "$n" -ge 0 ] && [ "$n" -lt 10 ]
}

fly() {
  rising_seen=
  click_piece "$1"
  expect_within "piece $1 leaves its place" 30 piece_left "$1"
  expect_within "flight of piece $1 over" 30 flight_over "$1"
}

start_game
expect_within "Start shown once the monster has arrived" 60 start_shown
click_start
keep_shot "seven pieces shown"
for i in "${!spots[@]}"; do
  read -r left top <<<"${spots[$i]}"
  n=$(pieces_at "$left" "$top") || n=-1
  [ "$n" -ge 50 ] || fail "piece $i not shown after Start: $n piece pixels at its place, expected at least 50 ($judged)"
done
echo "ok: seven pieces shown"

landed=0
spent=0
ended=
for i in "${!spots[@]}"; do
  elapsed=$(($(now_ms) - start_clicked_ms))
  if [ "$elapsed" -ge "$launch_until_ms" ]; then
    echo "note: $elapsed ms of the minute gone after $spent pieces; the clock ends the game"
    break
  fi
  fly "$i"
  spent=$((spent + 1))
  if retry_shown; then
    ended=yes
    break
  fi
  filled=$(filled_slots "$slot_top")
  [ "$filled" -eq "$landed" ] || [ "$filled" -eq $((landed + 1)) ] ||
    fail "after piece $i: $filled slots filled, expected $landed or $((landed + 1)) ($judged)"
  landed=$filled
  echo "ok: piece $i flew, $landed in the hole"
done
if [ -z "$ended" ]; then
  [ "$spent" -lt 7 ] || fail "seven pieces spent and no Retry: neither ending shows ($judged)"
  expect_within "the minute runs out" 90 retry_shown
fi
elapsed=$(($(now_ms) - start_clicked_ms))
[ "$rose" -gt 0 ] || fail "no screenshot showed a piece on its way up in its column, in $spent flights"
echo "ok: a piece seen rising in its column"

# The ending as the first screenshot with Retry shows it.
expect_at_least "homepage button at the end" $(($(box_area "${homepage_box[@]}") / 2)) 255 0 255 "${homepage_box[@]}"
for i in "${!spots[@]}"; do
  read -r left top <<<"${spots[$i]}"
  n=$(pieces_at "$left" "$top") || n=-1
  { [ "$n" -ge 0 ] && [ "$n" -lt 10 ]; } || fail "piece $i still shown after the end: $n piece pixels, expected fewer than 10 ($judged)"
done
echo "ok: the pieces hidden at the end"

if taunt_shown; then
  if [ "$spent" -lt 7 ]; then
    # Only the clock ends a game with pieces left, and not before 60 s.
    [ "$elapsed" -ge 60000 ] ||
      fail "lost after only $spent pieces, $elapsed ms after Start: the minute cannot be over ($judged)"
    expect_none "seconds label hidden by the minute's end" 255 128 0 "${seconds_box[@]}"
    echo "ok: lost by the clock after $spent pieces"
  else
    echo "ok: lost with all seven pieces spent"
  fi
  # The last piece may have landed too.
  filled=$(filled_slots "$slot_top")
  [ "$filled" -eq "$landed" ] || [ "$filled" -eq $((landed + 1)) ] ||
    fail "at the loss $filled slots filled, expected $landed or $((landed + 1)) ($judged)"
  [ "$filled" -lt 3 ] || fail "lost with $filled pieces in the hole ($judged)"
  expect_at_least "red taunt" 100 255 0 0 "${taunt_area[@]}"
else
  [ "$landed" -eq 2 ] ||
    fail "no taunt, so a win, but $landed pieces were in the hole before the last flight, expected 2 ($judged)"
  echo "ok: won with the third piece in the hole after $spent pieces"
  # The slots and the hole sink for 4.7 s, the hole shrinks for 4.6 s, then
  # the sun, the rays and the people come, and stay.
  expect_within "rays of the closing scene" 60 at_least 20 128 0 128 "${rays_area[@]}"
  n=$(count_where "$sun_fx" "${sun_area[@]}")
  [ "$n" -ge 500 ] || fail "sun at the top: $n pixels of its reds, expected at least 500 ($judged)"
  echo "ok: sun and rays of the closing scene"
  expect_at_least "cyan closing words" 50 0 255 255 "${closing_words_box[@]}"
  filled=$(filled_slots "$sunk_slot_top")
  [ "$filled" -eq 3 ] || fail "$filled filled slots down at $sunk_slot_top twips, expected 3 ($judged)"
  echo "ok: the three filled slots sank"
  expect_none "the hole has shrunk away" 128 128 128 "${hole_box[0]}" 0 "${hole_box[2]}" 3000
fi
expect_alone

# Retry: the window as it was at start, and the monster's entry once more.
click_at "${retry_box[@]}"
expect_within "Retry gone after its click" 30 retry_gone
expect_at_least "grey hole after Retry" $(($(box_area "${hole_box[@]}") * 6 / 10)) 128 128 128 "${hole_box[@]}"
expect_at_least "dark-grey title after Retry" 100 64 64 64 "${title_box[@]}"
expect_at_least "orange 60 after Retry" 100 255 128 0 "${seconds_box[@]}"
filled=$(filled_slots "$slot_top")
[ "$filled" -eq 0 ] || fail "$filled slots filled after Retry, expected none ($judged)"
expect_at_least "sunken slot frame after Retry" 40 255 255 255 "${slot_frame_bottom[@]}"
expect_none "no homepage button after Retry" 255 0 255 "${homepage_box[@]}"
expect_none "no taunt after Retry" 255 0 0 "${window_box[@]}"
expect_none "no rays after Retry" 128 0 128 "${window_box[@]}"
expect_within "Start shown again after the entry" 60 start_shown
expect_alone
close_and_expect_exit
