#!/usr/bin/env bash
# Runs the game in a real window on the X server that on_display.sh started, and
# checks what it shows by counting pixels of the expected colours in the
# controls' boxes (twips / 15 = pixels).
#   window_test.sh look|start TAVREL CLOSE_WINDOW WORK_DIR
#   look:  the scene at load on the first frame, the monster and the
#          window's icon included, size, centring, closing by
#          the window manager
#   start: the entry ends, Start appears, Tab and Space on it bring the pieces
set -euo pipefail

mode=$1
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
begin_window_test "${@:2}"

check_geometry() {
  local info root_w root_h
  info=$(xwininfo -id "$wid")
  root_w=$(xwininfo -root | awk '/Width:/ {print $2}')
  root_h=$(xwininfo -root | awk '/Height:/ {print $2}')
  local w h x y
  w=$(awk '/Width:/ {print $2}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  { [ "$w" -eq 714 ] && [ "$h" -eq 694 ]; } || fail "client area ${w}x${h}, expected 714x694"
  local dx=$((x - (root_w - w) / 2)) dy=$((y - (root_h - h) / 2))
  { [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]; } || fail "window at $x,$y is not centred on ${root_w}x${root_h}"
  echo "ok: 714x694 at $x,$y, centred"
}

# The entry's two labels show from the first frame until Start shows, 2.08 s
# into the game's loop; the window maps just before the loop starts. A
# machine too busy to take the first frame within that time is no fault of
# the game: the game starts again, three tries in all.
start_during_entry() {
  local try
  for try in 1 2 3; do
    take_first_shot
    start_shown || return 0
    keep_shot "entry ended, try $try"
    echo "note: try $try: the entry had ended when the first frame was taken, $shot_ms ms after the window" \
      "mapped; starting the game again"
    stop_game
    wait "$pid" 2>/dev/null || true
  done
  fail "the entry had ended before the first frame in all three tries: its labels cannot be checked ($judged)"
}

# Judges the first frame, which start_during_entry took.
check_load_scene() {
  echo "the first frame: taken $shot_ms ms after the window mapped"
  # Green everywhere but where the controls are.
  expect_at_least "green background" "$(area 1500 795)" 0 255 0 0 9600 1500 795
  expect_none "no Start button during the entry" 0 255 255 "${start_box[@]}"
  # The monster enters from the right edge: its part inside the window shows.
  keep_shot "monster at its entry"
  monster_entering || fail "the monster is not on the first frame: $seen ($judged)"
  echo "ok: the monster on the first frame"
  [ "$shot_icon" = "$(whole_icon_values)" ] ||
    fail "the window's icon held ${shot_icon:-no} values at the first frame, expected $(whole_icon_values)"
  echo "ok: the window had its whole icon at the first frame"
  expect_at_least "yellow entry label" 200 255 255 0 "${entry_box[@]}"
  expect_at_least "blue boast" 100 0 0 255 "${boast_area[@]}"
  # The hole is an ellipse: grey fills most of its box, its corners stay green.
  expect_at_least "grey hole" $(($(box_area "${hole_box[@]}") * 6 / 10)) 128 128 128 "${hole_box[@]}"
  expect_at_least "green outside the hole" "$(area 300 300)" 0 255 0 "${hole_box[0]}" "${hole_box[1]}" 300 300
  expect_at_least "dark-grey title" 100 64 64 64 "${title_box[@]}"
  expect_at_least "orange 60" 100 255 128 0 "${seconds_box[@]}"
  expect_at_least "magenta read-me" 100 255 0 255 "${readme_box[@]}"
  # The empty slots are sunken frames: white along the bottom edge.
  expect_at_least "sunken slot frame" 40 255 255 255 "${slot_frame_bottom[@]}"
}

focus_rectangle() { at_least 20 0 0 0 "${start_box[0]}" "${start_box[1]}" "${start_box[2]}" 60; }

case $mode in
  look)
    start_during_entry
    check_load_scene
    check_geometry
    close_and_expect_exit
    ;;
  start)
    start_game
    # The entry: 52 ticks of 40 ms, then Start shows and the entry label goes.
    expect_within "Start shown once the monster has arrived" 60 start_shown
    expect_none "entry label gone with Start's showing" 255 255 0 "${entry_box[@]}"
    # The keyboard: Tab gives Start the focus (its dotted rectangle), and
    # Space clicks it. The game's own test clicks Start with the mouse.
    xdotool mousemove --window "$wid" 10 600
    xdotool windowfocus "$wid" key Tab
    expect_within "focus rectangle on Start after Tab" 30 focus_rectangle
    xdotool key space
    expect_within "Start gone after Space" 30 start_gone
    # The pieces stand at their zigzag places, tav(6) left of tav(5); Start's
    # click shows them as it hides itself.
    for spot in "${spots[@]}"; do
      read -r left top <<<"$spot"
      n=$(count 0 255 0 "$left" "$top" "$piece_size" "$piece_size")
      [ "$n" -lt "$(area "$piece_size" "$piece_size")" ] || fail "the piece at $left,$top is not drawn: all green ($judged)"
    done
    echo "ok: the seven pieces are drawn"
    close_and_expect_exit
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
