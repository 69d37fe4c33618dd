#!/usr/bin/env bash
# One measuring step of bench/run.sh, on the X server that
# tests/window/on_display.sh started for it, with the game of the bench's
# Release build. The step works in WORK_DIR, a folder of its own, and leaves
# its figures there.
#   bench/measure.sh STEP BUILD_DIR WORK_DIR [ARGUMENT...]
# Steps:
#   start           the first frame after process start, the CPU while
#                   waiting for Start and the peak memory: prints
#                   "FIRST_FRAME_MS CPU_PERCENT HWM_KB"
#   click           the first game after launch: Start's click to the
#                   pieces on screen, then SIGTERM with the game tune playing
#   minute          a minute lost, then the CPU after the loss
#   win             a win, then the CPU while the victory tune plays and in
#                   the closing scene, and the peak memory
#   damaged CASE    the game from a copy of the program folder damaged as
#                   CASE says, for ten seconds, then closed: figures.txt
#   ending COUNT close|term
#                   COUNT games, each closed or sent SIGTERM while the game
#                   tune plays: endings.txt
#   first_frames COUNT
#                   COUNT starts, each judged on its first frame, taken as
#                   the window maps: frames.txt
# The watched games (click, minute, win) run under bench/timing; its lines
# and the step's own figures go to log.txt, and Start's click to the screen
# to screen.txt. The game's stderr goes to stderr.txt, which lib.sh's
# failures name.
set -euo pipefail

step=$1
build=$2
# The window's geometry and the ways to find, click and screenshot it, shared
# with the real-window tests; their failures name the game's stderr and the
# screenshots in this step's folder.
# shellcheck source=../tests/window/lib.sh
source "$(dirname "$0")/../tests/window/lib.sh"
begin_window_test "$build/program/tavrel" "$build/bench/close_window" "$3"
shift 3
log=$work/log.txt

# cpu_percent PID SECONDS: CPU use of the process over that time, in % of one core.
cpu_percent() {
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$2"
  after=$(awk '{print $14 + $15}' "/proc/$1/stat")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN {printf "%.2f", t / hz / s * 100}'
}

# The game's peak resident memory so far, in kB.
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$pid/status"; }

# wait_line FILE PATTERN SECONDS: waits for a line matching the pattern.
wait_line() {
  local deadline=$((SECONDS + $3))
  until grep -q "$2" "$1"; do
    [ $SECONDS -lt $deadline ] || fail "no '$2' in $1 within $3 s"
    sleep 0.05
  done
}

# reap_after close|term [SECONDS]: closes the game's window as the window
# manager does, or sends the game SIGTERM, and reaps it; a game still running
# after SECONDS (30 by default) is killed. Sets reaped_ms to the time from the
# close message or the signal to the game reaped, on the shell's own clock,
# or to "never" where it had to be killed, and status to its exit status.
reap_after() {
  local sent watchdog
  if [ "$1" = close ]; then
    "$close_window" "$wid"
  else
    kill -TERM "$pid"
  fi
  sent=${EPOCHREALTIME/./}
  (sleep "${2:-30}" && kill -KILL "$pid" 2>/dev/null) &
  watchdog=$!
  status=0
  wait "$pid" || status=$?
  reaped_ms=$(((${EPOCHREALTIME/./} - sent) / 1000))
  kill "$watchdog" 2>/dev/null || reaped_ms=never
  trap - EXIT
}

# Starts the game under bench/timing, which prints the real moments of its
# events into the log, and waits for its window and the monster's arrival.
watched_start() {
  cd "$program_dir"
  # Appending: the step adds lines to the same log while the game writes.
  SDL_AUDIODRIVER=dummy "$build/bench/timing" "$program_dir" >>"$log" 2>"$work/stderr.txt" &
  pid=$!
  trap stop_game EXIT
  find_window 30 || explain_missing_window 30
  wait_line "$log" '^arrived' 15
}

# Clicks Start while bench/pieces_shown watches the first piece's place, and
# adds "start_to_screen MS" to screen.txt: from the click's delivery (the
# log's "start" line) to the pieces on screen.
click_start_watched() {
  local shown=$work/shown.txt left top watcher
  : >"$shown"
  read -r left top <<<"${spots[0]}"
  "$build/bench/pieces_shown" "$wid" "$(px "$left")" "$(px "$top")" "$(px "$piece_size")" >"$shown" &
  watcher=$!
  wait_line "$shown" '^watching' 10
  click_at "${start_box[@]}"
  wait "$watcher" || fail "pieces_shown failed"
  wait_line "$log" '^start' 5
  local delivered on_screen
  delivered=$(awk '/^start/ {print $4}' "$log")
  on_screen=$(awk '/^shown/ {print $2}' "$shown")
  awk -v d="$delivered" -v s="$on_screen" 'BEGIN {printf "start_to_screen %.1f\n", s - d}' >>"$work/screen.txt"
}

# watched_game PIECE...: the watched game, Start, then the pieces named
# (66-tick ones from the bottom row), 2.2 s apart.
watched_game() {
  watched_start
  click_start_watched
  local piece
  for piece in "$@"; do
    click_piece "$piece"
    sleep 2.2
  done
}

start_step() {
  local first cpu
  cd "$program_dir"
  SDL_AUDIODRIVER=dummy "$build/bench/first_frame" ./tavrel >"$work/first_frame.txt" 2>"$work/stderr.txt" ||
    fail "first_frame timed no first frame:
$(stderr_tail)"
  read -r first pid <"$work/first_frame.txt"
  # Past the entry (2.1 s): only the wandering timer ticks.
  sleep 3
  cpu=$(cpu_percent "$pid" 10)
  echo "$first $cpu $(peak_kb)"
  stop_game
}

# The first game after launch; then the time from SIGTERM to the program's
# end, "term_ms MS" in screen.txt.
click_step() {
  watched_start
  click_start_watched
  sleep 0.5
  reap_after term
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM, expected 0"
  echo "term_ms $reaped_ms" >>"$work/screen.txt"
}

# Two pieces land (no win) and the minute runs out.
minute_step() {
  watched_game 0 2
  wait_line "$log" '^summary' 70
  sleep 3  # past the loss chime
  echo "cpu_after_loss $(cpu_percent "$pid" 10)" >>"$log"
  stop_game
}

# A win (the third flight ends 0.2 s before watched_game returns), then the
# CPU while the 14 s victory tune is synthesised, and in the closing scene
# (from 9.3 s after the win on) once the tune is over.
win_step() {
  watched_game 0 2 4
  sleep 1
  echo "cpu_tune $(cpu_percent "$pid" 10)" >>"$log"
  sleep 5
  echo "cpu_closing $(cpu_percent "$pid" 10)" >>"$log"
  echo "hwm_won $(peak_kb)" >>"$log"
  stop_game
}

# lying_chime FILE MIB: an MP3 of about MIB MiB of 8 kbit/s frames (72 bytes,
# 72 ms each), 4 h 18 min for 15 MiB, whose Xing frame claims 100 frames (7 s).
lying_chime() {
  local frames=$work/frames.mp3 copies
  sox -n -r 8000 -c 1 -C 8 "$frames" synth 2 sine 880
  copies=$(($2 * 1024 * 1024 / $(stat -c %s "$frames")))
  {
    head -c 4 "$frames"
    head -c 9 /dev/zero
    printf 'Xing\0\0\0\1\0\0\0\144'
    head -c 47 /dev/zero
    for _ in $(seq "$copies"); do cat "$frames"; done
  } >"$1"
}

# font_rules RULE: the font alias file holds the rule and nothing else.
font_rules() {
  printf '<?xml version="1.0"?>\n<fontconfig>%s</fontconfig>\n' "$1" >"$program_dir/tavrel-fonts.conf"
}

# damage CASE: leaves in the program folder what a careless user might, where
# a sound, a picture or the font aliases should be.
damage() {
  local folder=$program_dir
  case $1 in
    folder-tune) rm "$folder/tavrelgame1.mid" && mkdir "$folder/tavrelgame1.mid" ;;
    terabyte-chime) truncate -s 1T "$folder/tavrelin.mp3" ;;
    pipe-monster) rm "$folder/assets/antagonist.png" && mkfifo "$folder/assets/antagonist.png" ;;
    pipe-sun) rm "$folder/assets/sun.png" && mkfifo "$folder/assets/sun.png" ;;
    hour-chime) sox -n -r 8000 -c 1 -C 8 "$folder/tavrelin.mp3" synth 3600 sine 440 ;;
    garbage-tune) head -c 200M /dev/urandom >"$folder/tavrelgame1.mid" ;;
    garbage-chime) head -c 200M /dev/urandom >"$folder/tavrelin.mp3" ;;
    lying-chime) lying_chime "$folder/tavrelin.mp3" 15 ;;
    lying-chime-cut) lying_chime "$folder/tavrelin.mp3" 1 ;;
    big-icon) convert "$folder/assets/icons/tavrel-256.png" -resize 2048x2048 "$folder/assets/icons/tavrel-256.png" ;;
    pictures-at-cap | pictures-over-cap)
      local side=2048 picture
      [ "$1" = pictures-at-cap ] || side=4096
      for picture in "$folder"/assets/*.png; do convert "$picture" -resize "${side}x${side}!" "$picture"; done
      ;;
    include-zero) font_rules '<include>/dev/zero</include>' ;;
    include-pipe) mkfifo "$work/rules.pipe" && font_rules "<include>$work/rules.pipe</include>" ;;
    dir-usr) font_rules '<dir>/usr</dir>' ;;
    *) fail "unknown damage $1" ;;
  esac
}

# "window_ms MS drawn yes|no hwm_kb KB close_ms MS status N" in
# figures.txt; the game's stderr in stderr.txt. Without a window within 30 s:
# the peak memory then, and SIGTERM's end.
damaged_step() {
  copy_program
  damage "$1"
  cd "$program_dir"
  local started hwm window_ms=- drawn=no way=term
  started=${EPOCHREALTIME/./}
  SDL_AUDIODRIVER=dummy ./tavrel 2>"$work/stderr.txt" &
  pid=$!
  trap stop_game EXIT
  if find_window 30; then
    window_ms=$(((${EPOCHREALTIME/./} - started) / 1000))
    sleep 10
    if ! game_running; then
      status=0
      wait "$pid" || status=$?
      trap - EXIT
      echo "window_ms $window_ms drawn no hwm_kb - ended_by_itself - status $status" >"$work/figures.txt"
      return
    fi
    take_shot && [ "$(count 0 255 0 "${window_box[@]}")" -gt 100000 ] && drawn=yes
    way=close
  fi
  hwm=$(peak_kb)
  reap_after "$way" 10
  echo "window_ms $window_ms drawn $drawn hwm_kb $hwm ${way}_ms $reaped_ms status $status" >"$work/figures.txt"
}

# Each game ended once Start has been clicked and the game tune plays: a line
# "MS STATUS" in endings.txt.
ending_step() {
  for _ in $(seq "$1"); do
    start_game
    sleep 3
    click_at "${start_box[@]}"
    sleep 1
    reap_after "$2"
    echo "$reaped_ms $status" >>"$work/endings.txt"
  done
}

# Each start a line "MS ICON_VALUES MONSTER" in frames.txt: the time from the
# map to the first frame, the values that the window's icon held then, and
# whether the monster showed (yes or no).
first_frames_step() {
  for _ in $(seq "$1"); do
    take_first_shot
    local monster=no
    monster_entering && monster=yes
    echo "$shot_ms $shot_icon $monster" >>"$work/frames.txt"
    stop_game
    wait "$pid" 2>/dev/null || true
  done
}

case $step in
  start) start_step ;;
  click) click_step ;;
  minute) minute_step ;;
  win) win_step ;;
  damaged) damaged_step "$1" ;;
  ending) ending_step "$1" "$2" ;;
  first_frames) first_frames_step "$1" ;;
  *) fail "unknown step $step" ;;
esac
