#!/usr/bin/env bash
# Runs the game in a real window on the X server that on_display.sh started, and
# checks what it shows by counting pixels of the expected colours in the
# controls' boxes (twips / 15 = pixels).
#   window_test.sh look|start TAVREL CLOSE_WINDOW WORK_DIR
#   look:  size, centring, the scene at load, closing by the window manager
#   start: the entry ends, Start appears, Tab and Space on it bring the pieces
set -euo pipefail

mode=$1
tavrel=$2
close_window=$3
work=$4
program_dir=$(dirname "$tavrel")
mkdir -p "$work"
shot=$work/$mode.png

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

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
  [ "$w" -eq 714 ] && [ "$h" -eq 694 ] || fail "client area ${w}x${h}, expected 714x694"
  local dx=$((x - (root_w - w) / 2)) dy=$((y - (root_h - h) / 2))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "window at $x,$y is not centred on ${root_w}x${root_h}"
  echo "ok: 714x694 at $x,$y, centred"
}

check_load_scene() {
  # The first frame: green everywhere but where the controls are.
  wait_for 10 100 0 255 0 0 9600 1500 795 || fail "no green background within 10 s"
  local shot_ms=$(($(now_ms) - started_ms))
  expect_at_least "green background" "$(area 1500 795)" 0 255 0 0 9600 1500 795
  # The hole is an ellipse: grey fills most of its box, its corners stay green.
  expect_at_least "grey hole" $(($(area 5865 2265) * 6 / 10)) 128 128 128 2423 0 5865 2265
  expect_at_least "green outside the hole" "$(area 300 300)" 0 255 0 2423 0 300 300
  expect_at_least "dark-grey title" 100 64 64 64 4463 150 1785 360
  # The entry label goes 2.08 s after the loop starts; a very busy machine
  # may take the first screenshot later than that.
  if [ "$shot_ms" -lt 2000 ]; then
    expect_at_least "yellow entry label" 200 255 255 0 3735 3360 3240 525
  else
    echo "SKIPPED: the entry label check, the first screenshot came ${shot_ms} ms after start"
  fi
  expect_at_least "blue boast" 100 0 0 255 7410 4890 1200 375
  expect_at_least "orange 60" 100 255 128 0 9630 1470 795 585
  expect_at_least "magenta read-me" 100 255 0 255 300 1050 1905 285
  # The empty slots are sunken frames: white along the bottom edge.
  expect_at_least "sunken slot frame" 40 255 255 255 3638 1665 1005 60
  expect_none "no Start button yet" 0 255 255 4118 5970 2475 720
}

case $mode in
  look)
    start_game
    check_load_scene
    check_geometry
    close_and_expect_exit
    ;;
  start)
    start_game
    wait_for 10 100 0 255 0 0 9600 1500 795 || fail "no green background within 10 s"
    shown=$SECONDS
    # The entry: 52 ticks of 40 ms, then Start shows and the entry label goes.
    wait_for 15 $(($(area 2475 720) / 2)) 0 255 255 4118 5970 2475 720 || fail "Start did not appear"
    [ $((SECONDS - shown)) -ge 1 ] || fail "Start appeared before the entry could have ended"
    expect_none "entry label gone" 255 255 0 3735 3360 3240 525
    # The keyboard: Tab gives Start the focus (its dotted rectangle), and
    # Space clicks it. The game's own test clicks Start with the mouse.
    xdotool mousemove --window "$wid" 10 600
    xdotool windowfocus "$wid" key Tab
    wait_for 5 20 0 0 0 4118 5970 2475 60 || fail "no focus rectangle on Start after Tab ($shot)"
    echo "ok: Tab gives Start the focus"
    xdotool key space
    deadline=$((SECONDS + 5))
    until take_shot && [ "$(count 0 255 255 4118 5970 2475 720)" -eq 0 ]; do
      [ $SECONDS -lt $deadline ] || fail "Start still shown after Space ($shot)"
      sleep 0.05
    done
    echo "ok: Space clicked Start"
    # The pieces stand at their zigzag places, tav(6) left of tav(5).
    for spot in "2520 8790" "3330 7980" "4140 8790" "4965 7980" "5775 8790" "7410 8790" "6585 7980"; do
      set -- $spot
      n=$(count 0 255 0 "$1" "$2" 795 795)
      [ "$n" -lt "$(area 795 795)" ] || fail "the piece at $1,$2 is not drawn ($shot)"
    done
    echo "ok: the seven pieces are drawn"
    close_and_expect_exit
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
