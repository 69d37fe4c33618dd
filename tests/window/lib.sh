# Shell functions shared by the real-window tests: start the game on the X
# server that on_display.sh started, find its window, take screenshots, count
# pixels of a colour in a control's box (twips / 15 = pixels), click, close.
# A script that sources this file calls begin_window_test (or window_globals)
# first: it sets the globals that the functions read.
#
# Every screenshot that a check judges is kept in $work/shots, numbered and
# named after the check; the game's standard error is $work/stderr.txt.
# Every wait polls with a generous deadline: a busy machine makes screenshots
# slow, while the game keeps its own clock.
#
# shellcheck shell=bash
# The sourcing scripts read the variables set here:
# shellcheck disable=SC2034

# The window's geometry in twips, as the game lays it out. A box is LEFT TOP
# WIDTH HEIGHT, a spot LEFT TOP.
window_box=(0 0 10710 10410)
# The seven pieces' places, tav(0) to tav(6), each piece_size square.
spots=("2520 8790" "3330 7980" "4140 8790" "4965 7980" "5775 8790" "7410 8790" "6585 7980")
piece_size=795
# The three slots under the title, each slot_size square; after a win they
# sink to sunk_slot_top.
slot_lefts=(3638 4853 6068)
slot_top=720
slot_size=1005
sunk_slot_top=3020
# The bottom 60 twips of the first slot: its sunken frame's white edge.
slot_frame_bottom=("${slot_lefts[0]}" $((slot_top + slot_size - 60)) "$slot_size" 60)
# The hole; its bottom edge is a flight's goal line.
hole_box=(2423 0 5865 2265)
goal=2265
start_box=(4118 5970 2475 720)
homepage_box=(9330 240 1245 375)
retry_box=(9330 720 1245 375)
readme_box=(300 1050 1905 285)
title_box=(4463 150 1785 360)
entry_box=(3735 3360 3240 525)
seconds_box=(9630 1470 795 585)
closing_words_box=(4485 4620 1815 360)
# The monster's part inside the window as it begins to enter.
monster_entry_box=(9390 6450 1320 1665)
# Where texts and pictures other than the design ones show: the longest
# taunt, the first characters of a boast, the rays, and the part of the sun
# inside the window.
taunt_area=(3735 3360 6975 600)
boast_area=(7410 4890 1200 375)
rays_area=(3480 1400 3100 1500)
sun_area=(3878 0 2955 1545)

# window_globals TAVREL CLOSE_WINDOW WORK_DIR: makes the folder for the kept
# screenshots and sets the globals that the functions below read:
#   tavrel, program_dir  the game and the folder it runs in (copy_program
#                        moves both to a copy)
#   close_window         closes a window as a window manager does
#   work                 the run's own folder: the game's stderr, the kept
#                        screenshots (shots/), the test's files
#   shot                 the screenshot being judged, in work
# find_window sets wid, and start_game pid.
window_globals() {
  tavrel=$1
  close_window=$2
  work=$3
  program_dir=$(dirname "$tavrel")
  shot=$work/shot.png
  mkdir -p "$work/shots"
}

# begin_window_test TAVREL CLOSE_WINDOW WORK_DIR: begins a real-window test
# with the arguments that add_window_test gives it: the globals, and WORK_DIR
# emptied, so that nothing of an earlier run is judged.
begin_window_test() {
  rm -rf "$3"
  window_globals "$@"
}

kept=0
judged=

fail() {
  echo "FAIL: $*" >&2
  echo "  screenshots judged: $work/shots; the game's stderr: $work/stderr.txt" >&2
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# start_game [VAR=VALUE...]: runs the game from its program folder with the
# dummy audio driver; the assignments given override or add variables. The
# game takes SIGINT as a game started from a terminal does, although a
# script's background job ignores it.
start_game() {
  launch_game "$@"
  find_window 60 || explain_missing_window 60
}

# launch_game [VAR=VALUE...]: starts the game as start_game does, without
# waiting for its window.
launch_game() {
  (cd "$program_dir" && exec env --default-signal=INT SDL_AUDIODRIVER=dummy "$@" "$tavrel") 2>"$work/stderr.txt" &
  pid=$!
  trap stop_game EXIT
}

# copy_program: runs the game from a copy of its program folder in
# $work/program, which the test may damage; moves program_dir and tavrel there.
copy_program() {
  cp -r "$program_dir" "$work/program"
  program_dir=$work/program
  tavrel=$program_dir/$(basename "$tavrel")
}

# Ends the game before on_display.sh ends its X server, so that its stderr
# does not end with a broken X connection.
stop_game() {
  kill "$pid" 2>/dev/null || return 0
  local deadline=$((SECONDS + 10))
  while game_running && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}

# A game that has ended but is not yet reaped still answers kill -0.
game_running() {
  local state
  state=$(ps -o stat= -p "$pid" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

stderr_tail() { tail -n "${1:-5}" "$work/stderr.txt" 2>/dev/null | sed 's/^/    /'; }

# Reaps the ended game and fails with its status and last words.
fail_game_ended() {
  local status=0
  wait "$pid" || status=$?
  trap - EXIT
  fail "$1: the game ended with status $status; its stderr ends with:
$(stderr_tail 10)"
}

explain_missing_window() {
  local server="answers"
  xdpyinfo >/dev/null 2>&1 || server="does not answer"
  game_running || fail_game_ended "no window titled tavrel (the X server on $DISPLAY $server)"
  [ "$server" = answers ] || fail "no window titled tavrel within $1 s: the X server on $DISPLAY does not answer"
  local names="" w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    names+=" '$(xdotool getwindowname "$w" 2>/dev/null)'"
  done
  fail "no window titled tavrel within $1 s, the game still running; visible windows:${names:- none}"
}

# find_window SECONDS: sets wid to the game's window once it shows. xdotool's
# own --sync dies when a window vanishes while it walks the tree (SDL makes
# short-lived windows at start-up): poll instead. Gives up at once when the
# game started by start_game has ended.
find_window() {
  wid=
  local deadline=$((SECONDS + $1))
  while [ -z "$wid" ] && [ $SECONDS -lt $deadline ]; do
    wid=$(xdotool search --onlyvisible --name '^tavrel$' 2>/dev/null | head -n 1) || true
    [ -n "$wid" ] && break
    [ -z "${pid:-}" ] || game_running || return 1
    sleep 0.05
  done
  [ -n "$wid" ]
}

# The file changes only when a whole new screenshot is there.
take_shot() {
  import -window "$wid" "$work/partial.png" 2>/dev/null && mv -f "$work/partial.png" "$shot"
}

# take_first_shot [VAR=VALUE...]: starts the game (as start_game does) while
# first_shot (built beside close_window) waits for its window, and makes its
# first frame the screenshot to judge; sets shot_ms to how long after the map
# it was taken, and shot_icon to the values that the window's icon held then.
take_first_shot() {
  local log=$work/first_shot.txt watcher deadline=$((SECONDS + 60))
  rm -f "$work/first.ppm"
  : >"$log"
  "$(dirname "$close_window")/first_shot" "$work/first.ppm" >"$log" &
  watcher=$!
  until grep -q '^watching' "$log"; do
    kill -0 "$watcher" 2>/dev/null || fail "first_shot ended before it watched for the window"
    [ $SECONDS -lt $deadline ] || fail "first_shot not watching within 60 s"
    sleep 0.05
  done
  start_game "$@"
  wait "$watcher" || fail "first_shot took no first frame of the game"
  convert "$work/first.ppm" "$shot"
  shot_ms=$(awk '/^shot/ {print $2}' "$log")
  shot_icon=$(awk '/^shot/ {print $4}' "$log")
}

# The values of _NET_WM_ICON with every image of the icon: width, height and
# the pixels of each.
whole_icon_values() {
  local size n=0
  for size in $TAVREL_ICON_SIZES; do n=$((n + 2 + size * size)); done
  echo "$n"
}

# keep_shot NAME: keeps the screenshot just judged as shots/NNN-NAME.png.
keep_shot() {
  [ -f "$shot" ] || return 0
  kept=$((kept + 1))
  local name
  name=$(tr -cs 'A-Za-z0-9' '-' <<<"$1" | sed 's/^-*//; s/-*$//')
  judged=$work/shots/$(printf '%03d' "$kept")-$name.png
  ln -f "$shot" "$judged" 2>/dev/null || cp "$shot" "$judged"
}

px() { echo $((($1 + 7) / 15)); }

# crop LEFT TOP WIDTH HEIGHT (twips): ImageMagick's geometry of the box.
crop() { echo "$(px "$3")x$(px "$4")+$(px "$1")+$(px "$2")"; }

# count R G B LEFT TOP WIDTH HEIGHT (twips): pixels of that exact colour in the box.
count() {
  convert "$shot" -crop "$(crop "$4" "$5" "$6" "$7")" +repage \
    -fill black +opaque "rgb($1,$2,$3)" -fill white -opaque "rgb($1,$2,$3)" \
    -format '%[fx:round(mean*w*h)]' info:
}

# count_where FX LEFT TOP WIDTH HEIGHT: pixels in the box for which the
# ImageMagick expression holds (channels r, g, b from 0 to 1), for pictures
# whose scaled, smoothed colours have no one exact value.
count_where() {
  convert "$shot" -crop "$(crop "$2" "$3" "$4" "$5")" +repage -alpha off -fx "$1" -colorspace Gray \
    -format '%[fx:round(mean*w*h)]' info:
}

# The piece picture's blues: neither the green, the grey hole, the frames nor
# the monster comes near them.
piece_fx='b > 0.3 && b - r > 0.2'
# pieces_at LEFT TOP (twips): piece pixels in the 795 x 795 square there.
pieces_at() { count_where "$piece_fx" "$1" "$2" "$piece_size" "$piece_size"; }

area() { echo $(($(px "$1") * $(px "$2"))); }

# The monster shows where it begins to enter: at most three quarters of that
# box is the background green.
monster_entering() {
  local green
  green=$(count 0 255 0 "${monster_entry_box[@]}") || green=-1
  seen="$green of $(box_area "${monster_entry_box[@]}") pixels green where the monster enters"
  [ "$green" -ge 0 ] && [ "$green" -le $(($(box_area "${monster_entry_box[@]}") * 3 / 4)) ]
}
# box_area LEFT TOP WIDTH HEIGHT: the pixels of a box.
box_area() { area "$3" "$4"; }

# Checks on the current screenshot. Each sets $seen to what it counted, for
# the message of a failure.
# at_least MIN R G B LEFT TOP WIDTH HEIGHT
at_least() {
  local min=$1 n
  shift
  n=$(count "$@") || n=0
  seen="$n pixels of rgb($1,$2,$3) in the box $4,$5 ${6}x$7, expected at least $min"
  [ "$n" -ge "$min" ]
}

# none_of R G B LEFT TOP WIDTH HEIGHT
none_of() {
  local n
  n=$(count "$@") || n=-1
  seen="$n pixels of rgb($1,$2,$3) in the box $4,$5 ${6}x$7, expected none"
  [ "$n" -eq 0 ]
}

# fewer_than MAX R G B LEFT TOP WIDTH HEIGHT
fewer_than() {
  local max=$1 n
  shift
  n=$(count "$@") || n=$max
  seen="$n pixels of rgb($1,$2,$3) in the box $4,$5 ${6}x$7, expected fewer than $max"
  [ "$n" -lt "$max" ]
}

# expect_at_least WHAT MIN R G B LEFT TOP WIDTH HEIGHT
expect_at_least() {
  local what=$1
  shift
  keep_shot "$what"
  at_least "$@" || fail "$what: $seen ($judged)"
  echo "ok: $what"
}

# expect_none WHAT R G B LEFT TOP WIDTH HEIGHT
expect_none() {
  local what=$1
  shift
  keep_shot "$what"
  none_of "$@" || fail "$what: $seen ($judged)"
  echo "ok: $what"
}

# await SECONDS CHECK...: takes screenshots until the check command holds on
# one; gives 1 when SECONDS pass first. The game ending meanwhile fails the
# test at once.
await() {
  local deadline=$((SECONDS + $1))
  shift
  while :; do
    take_shot && "$@" && return 0
    [ $SECONDS -lt $deadline ] || return 1
    [ -z "${pid:-}" ] || game_running || fail_game_ended "while waiting for: $*"
    sleep 0.05
  done
}

# expect_within WHAT SECONDS CHECK...: waits for the check and keeps the
# screenshot it held on, or the last one tried.
expect_within() {
  local what=$1 seconds=$2
  shift 2
  seen="no screenshot could be taken"
  if await "$seconds" "$@"; then
    keep_shot "$what"
    echo "ok: $what"
  else
    keep_shot "$what"
    fail "$what: not within $seconds s; the last screenshot had $seen ($judged)"
  fi
}

# wait_for SECONDS MIN R G B LEFT TOP WIDTH HEIGHT: polls screenshots until
# the box holds at least MIN pixels of the colour; gives 1 on the deadline.
wait_for() {
  local seconds=$1 status=0
  shift
  await "$seconds" at_least "$@" || status=$?
  keep_shot "wait-for-rgb-$2-$3-$4-at-$5-$6"
  return "$status"
}

# click_at LEFT TOP WIDTH HEIGHT (twips): a left click at the box's centre.
click_at() {
  xdotool mousemove --window "$wid" "$(px $(($1 + $3 / 2)))" "$(px $(($2 + $4 / 2)))" click 1
}

start_shown() { at_least $(($(box_area "${start_box[@]}") / 2)) 0 255 255 "${start_box[@]}"; }
start_gone() { none_of 0 255 255 "${start_box[@]}"; }
retry_shown() { at_least $(($(box_area "${retry_box[@]}") / 2)) 240 240 240 "${retry_box[@]}"; }
retry_gone() { fewer_than $(($(box_area "${retry_box[@]}") / 2)) 240 240 240 "${retry_box[@]}"; }

# click_piece I: clicks piece I at its place.
click_piece() {
  local left top
  read -r left top <<<"${spots[$1]}"
  click_at "$left" "$top" "$piece_size" "$piece_size"
}

# click_pieces_until SECONDS CHECK...: clicks the pieces in turn, round and
# round, until the check holds on a screenshot. A click on a piece that is
# gone, or disabled while another flies, does nothing, so each piece goes up
# once. Sets clicks; gives 1 when SECONDS pass first.
click_pieces_until() {
  local deadline=$((SECONDS + $1))
  shift
  clicks=0
  until take_shot && "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    game_running || fail_game_ended "while the pieces flew"
    click_piece $((clicks % 7))
    clicks=$((clicks + 1))
    sleep 0.2
  done
}

# Clicks the shown Start button and waits until it has gone; start_clicked_ms
# is the moment of the click, no later than the start of the game's minute.
click_start() {
  start_clicked_ms=$(now_ms)
  click_at "${start_box[@]}"
  expect_within "Start gone after its click" 60 start_gone
}

# The game still runs and its window is the only visible one with a name:
# no dialog or other window came up.
expect_alone() {
  game_running || fail_game_ended "expected the game still running"
  local windows
  windows=$(xdotool search --onlyvisible --name . 2>/dev/null | sort -u) || true
  [ "$windows" = "$wid" ] || fail "visible windows: ${windows//$'\n'/ }, expected only the game's $wid"
}

# expect_exit WHAT: waits for the game to end after WHAT, and expects status
# 0; a leak found at exit makes the status non-zero. Sets ended_ms to how long
# the end took.
expect_exit() {
  local begun deadline=$((SECONDS + 30)) status=0
  begun=$(now_ms)
  while game_running; do
    [ $SECONDS -lt $deadline ] || fail "still running 30 s after $1"
    sleep 0.01
  done
  ended_ms=$(($(now_ms) - begun))
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status after $1, expected 0; the game's stderr ends with:
$(stderr_tail 30)"
}

# said_once PREFIX [SUFFIX]: the game's stderr has exactly one line that
# begins with PREFIX (and ends with SUFFIX): it names each file it could not
# use once, however often it met it.
said_once() {
  local n
  n=$(awk -v p="$1" -v s="${2:-}" \
    'index($0, p) == 1 && length($0) >= length(s) && substr($0, length($0) - length(s) + 1) == s' \
    "$work/stderr.txt" | wc -l)
  local ending=
  [ -z "${2:-}" ] || ending=" and end \"$2\""
  [ "$n" -eq 1 ] || fail "the game's stderr has $n lines that begin \"$1\"$ending, expected one:
$(stderr_tail 30)"
  echo "ok: said once: $1${2:+...$2}"
}

# Closes the window as a window manager does and expects the game to end with
# status 0.
close_and_expect_exit() {
  "$close_window" "$wid" || fail "could not send WM_DELETE_WINDOW"
  expect_exit "WM_DELETE_WINDOW"
  echo "ok: closed, exit status 0"
}
