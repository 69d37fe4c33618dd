#!/usr/bin/env bash
# Measures the game with a Release build and prints a table of figures:
#   - first frame on screen after process start (bench/first_frame polls one
#     screen pixel every millisecond), CPU while waiting for Start, and peak
#     resident memory: medians of RUNS runs of the real game;
#   - the real clock: the 60 countdown ticks and the minute's end against
#     Start's click + k s, and the 66-tick flights against 1.98 s
#     (bench/timing: the real game on the real loop, watched);
#   - the time each sound cue takes on the game's thread (bench/timing), and
#     from the delivery of Start's click to the pieces on screen
#     (bench/pieces_shown watches the window), in the first game after
#     launch: RUNS launches for this alone, and the two watched games; and
#     the time from SIGTERM to the program's end with the game tune playing;
#   - CPU after a loss and during the closing scene after a win;
#   - virtual time: whole games on the form model against the real time taken.
# Every run of the game has its own X server (Xvfb, 1280x1024x24).
#   bench/run.sh [RUNS]   (default 5)
# From program folders damaged as a careless user might leave them (a folder,
# a pipe, a terabyte of nothing, an hour-long chime or 200 MB of garbage
# where a sound or a picture should be): whether the window draws, the peak
# memory, the close and the game's lines on stderr:
#   bench/run.sh --damaged-folder
# The time from a close and from SIGTERM to the program's end, 20 games
# each, with twice as many busy loops as cores beside them:
#   bench/run.sh --busy-endings
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-bench
program_dir=$build/program
on_display=(bash "$root/tests/window/on_display.sh")

# px, find_window, click_at and the window's geometry, shared with the
# real-window tests.
# shellcheck source=../tests/window/lib.sh
source "$root/tests/window/lib.sh"

# cpu_percent PID SECONDS: CPU use of the process over that time, in % of one core.
cpu_percent() {
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$2"
  after=$(awk '{print $14 + $15}' "/proc/$1/stat")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN {printf "%.2f", t / hz / s * 100}'
}

# Waits up to SECONDS for a line matching the pattern in the log.
wait_line() {
  local log=$1 pattern=$2 seconds=$3
  local deadline=$((SECONDS + seconds))
  until grep -q "$pattern" "$log"; do
    [ $SECONDS -lt $deadline ] || { echo "no '$pattern' in $log within $seconds s" >&2; exit 1; }
    sleep 0.05
  done
}

stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
}

# ended_after CLOSE|TERM: closes the window of the game $pid (as the window
# manager does) or sends it SIGTERM, and waits for its end with status 0
# (lib.sh); sets ended_ms to the milliseconds it took.
ended_after() {
  if [ "$1" = close ]; then
    "$build/bench/close_window" "$wid"
  else
    kill -TERM "$pid"
  fi
  expect_exit "the $1"
}

# Clicks Start while bench/pieces_shown watches the first piece's place.
# Writes "start_to_screen MS" to $log.screen: from the click's delivery (the
# log's "start" line) to the pieces on screen.
click_start_watched() {
  : >"$log.shown"
  local left top
  read -r left top <<<"${spots[0]}"
  "$build/bench/pieces_shown" "$wid" "$(px "$left")" "$(px "$top")" "$(px "$piece_size")" >"$log.shown" &
  local watcher=$!
  wait_line "$log.shown" '^watching' 10
  click_at "${start_box[@]}"
  wait "$watcher" || { echo "pieces_shown failed" >&2; exit 1; }
  wait_line "$log" '^start' 5
  local delivered shown
  delivered=$(awk '/^start/ {print $4}' "$log")
  shown=$(awk '/^shown/ {print $2}' "$log.shown")
  awk -v d="$delivered" -v s="$shown" 'BEGIN {printf "start_to_screen %.1f\n", s - d}' >>"$log.screen"
}

# The real game: "first_frame_ms cpu_waiting_percent hwm_kb".
one_start() {
  cd "$program_dir"
  local pid first
  SDL_AUDIODRIVER=dummy "$build/bench/first_frame" ./tavrel >"$1"
  read -r first pid <"$1"
  # Past the entry (2.1 s): only the wandering timer ticks.
  sleep 3
  local cpu hwm
  cpu=$(cpu_percent "$pid" 10)
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  stop "$pid"
  echo "$first $cpu $hwm"
}

# Launches the watched game from the program folder $1 and waits for its
# window. Leaves $pid and $log ($2).
launch_watched() {
  cd "$1"
  log=$2
  # Appending: the bench adds lines to the same log while the game writes.
  SDL_AUDIODRIVER=dummy "$build/bench/timing" "$1" >>"$log" &
  pid=$!
  find_window 30 || { echo "no tavrel window within 30 s" >&2; exit 1; }
}

# The watched game, up to the monster's arrival.
watched_start() {
  launch_watched "$@"
  wait_line "$log" '^arrived' 15
}

# The watched game: Start, then the pieces named (66-tick ones from the
# bottom row), 2.2 s apart. Leaves $pid and $log.
watched_game() {
  watched_start "$program_dir" "$1"
  shift
  click_start_watched
  local piece
  for piece in "$@"; do
    click_piece "$piece"
    sleep 2.2
  done
}

# The minute: two pieces land (no win), the minute runs out; then the CPU
# after the loss. Appends "cpu_after_loss <percent>" to the log.
one_minute() {
  watched_game "$1" 0 2
  wait_line "$log" '^summary' 70
  sleep 3  # past the loss chime
  echo "cpu_after_loss $(cpu_percent "$pid" 10)" >>"$log"
  stop "$pid"
}

# A win (the third flight ends 0.2 s before watched_game returns), then the
# CPU while the 14 s victory tune is synthesised, and in the closing scene
# (from 9.3 s after the win on) once the tune is over.
one_win() {
  watched_game "$1" 0 2 4
  sleep 1
  echo "cpu_tune $(cpu_percent "$pid" 10)" >>"$log"
  sleep 5
  echo "cpu_closing $(cpu_percent "$pid" 10)" >>"$log"
  echo "hwm_won $(awk '/VmHWM/ {print $2}' "/proc/$pid/status")" >>"$log"
  stop "$pid"
}

# The first game after launch: Start's click to the screen; then SIGTERM,
# with the game tune playing, to the program's end ("term_ms MS" in the log).
one_click() {
  watched_start "$program_dir" "$1"
  click_start_watched
  sleep 0.5
  ended_after term
  echo "term_ms $ended_ms" >>"$log.screen"
}

# damage CASE FOLDER: leaves in the program folder what a careless user
# might, where a sound or a picture should be.
damage() {
  local folder=$2
  case $1 in
    folder-tune) rm "$folder/tavrelgame1.mid" && mkdir "$folder/tavrelgame1.mid" ;;
    terabyte-chime) truncate -s 1T "$folder/tavrelin.mp3" ;;
    pipe-monster) rm "$folder/assets/antagonist.png" && mkfifo "$folder/assets/antagonist.png" ;;
    pipe-sun) rm "$folder/assets/sun.png" && mkfifo "$folder/assets/sun.png" ;;
    hour-chime) sox -n -r 8000 -c 1 -C 8 "$folder/tavrelin.mp3" synth 3600 sine 440 ;;
    garbage-tune) head -c 200M /dev/urandom >"$folder/tavrelgame1.mid" ;;
    garbage-chime) head -c 200M /dev/urandom >"$folder/tavrelin.mp3" ;;
  esac
}

# The game from the damaged program folder $1 for ten seconds, then closed:
# "drawn yes|no hwm_kb KB close_ms MS status N" into $2, and the game's
# stderr into $2.stderr.
damaged_game() {
  work=$(dirname "$2")
  cd "$1"
  SDL_AUDIODRIVER=dummy ./tavrel 2>"$2.stderr" &
  pid=$!
  local drawn=no hwm=0 status=0
  if find_window 30; then
    sleep 10
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    shot=$2.png
    take_shot && [ "$(count 0 255 0 "${window_box[@]}")" -gt 100000 ] && drawn=yes
    local sent
    "$build/bench/close_window" "$wid"
    sent=${EPOCHREALTIME/./}
    wait "$pid" || status=$?
    echo "drawn $drawn hwm_kb $hwm close_ms $(((${EPOCHREALTIME/./} - sent) / 1000)) status $status" >"$2"
  else
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" || status=$?
    echo "drawn no hwm_kb 0 close_ms - status $status" >"$2"
  fi
}

# $1 games, each closed ($2 close) or sent SIGTERM ($2 term) once Start has
# been clicked and the game tune plays: "MS STATUS" lines into $3, the time
# from the close message or the signal to the game reaped, measured with the
# shell's own clock.
ending_games() {
  local i sent status
  cd "$program_dir"
  for i in $(seq "$1"); do
    SDL_AUDIODRIVER=dummy ./tavrel 2>/dev/null &
    pid=$!
    find_window 60 || { echo "no tavrel window within 60 s" >&2; exit 1; }
    sleep 3
    click_at "${start_box[@]}"
    sleep 1
    if [ "$2" = close ]; then
      "$build/bench/close_window" "$wid"
    else
      kill -TERM "$pid"
    fi
    sent=${EPOCHREALTIME/./}
    status=0
    wait "$pid" || status=$?
    echo "$(((${EPOCHREALTIME/./} - sent) / 1000)) $status" >>"$3"
  done
}

case "${1:-}" in
  --one-start) one_start "$2"; exit ;;
  --one-minute) one_minute "$2"; exit ;;
  --one-win) one_win "$2"; exit ;;
  --one-click) one_click "$2"; exit ;;
  --damaged) damaged_game "$2" "$3"; exit ;;
  --ending) ending_games "$2" "$3" "$4"; exit ;;
esac

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF -DTAVREL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() {
  sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
worst() { sort -n | tail -n 1; }
field() { awk -v k="$2" '{for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1)}' "$1"; }
row() { printf '  %-52s %16s   %s\n' "$1" "$2" "$3"; }
# The cues' cost on the game's thread in the logs named: "MEDIAN; WORST us".
cue_costs() {
  local costs
  costs=$(cat "$@" | awk '/^cue/ {print $2}')
  echo "$(median <<<"$costs"); $(worst <<<"$costs") us"
}

if [ "${1:-}" = --damaged-folder ]; then
  echo "tavrel from a damaged program folder: Release build, $(nproc) cores; each game 10 s, then closed"
  row "case" "drawn, peak memory" "close, status"
  for case in folder-tune terabyte-chime pipe-monster pipe-sun hour-chime garbage-tune garbage-chime; do
    cp -r "$program_dir" "$work/$case"
    damage "$case" "$work/$case"
    "${on_display[@]}" bash "$0" --damaged "$work/$case" "$work/$case.txt"
    row "$case" "$(field "$work/$case.txt" drawn), $(field "$work/$case.txt" hwm_kb) kB" \
      "$(field "$work/$case.txt" close_ms) ms, $(field "$work/$case.txt" status)"
    sed 's/^/      /' "$work/$case.txt.stderr"
    rm -rf "${work:?}/$case"
  done
  exit
fi

if [ "${1:-}" = --busy-endings ]; then
  # Twice as many busy loops as cores keep the machine busy meanwhile.
  loops=()
  for _ in $(seq $(($(nproc) * 2))); do
    bash -c 'while :; do :; done' &
    loops+=($!)
  done
  for way in close term; do
    "${on_display[@]}" bash "$0" --ending 20 "$way" "$work/$way.txt"
  done
  kill "${loops[@]}"
  echo "tavrel's end with $(($(nproc) * 2)) busy loops beside it: Release build, $(nproc) cores; 20 games each"
  row "figure" "measured" "aim"
  for way in close term; do
    times=$(cut -d' ' -f1 "$work/$way.txt")
    row "$way to the program's end, median; worst" "$(median <<<"$times"); $(worst <<<"$times") ms" "< 500 ms"
    row "  exit statuses" "$(cut -d' ' -f2 "$work/$way.txt" | sort | uniq -c | xargs)" "20 0"
  done
  exit
fi

runs=${1:-5}
for i in $(seq "$runs"); do
  "${on_display[@]}" bash "$0" --one-start "$work/probe$i.txt" >>"$work/starts.txt"
  echo "start run $i: $(tail -n 1 "$work/starts.txt")" >&2
done
for i in $(seq "$runs"); do
  "${on_display[@]}" bash "$0" --one-click "$work/click$i.txt"
  echo "click run $i: $(xargs <"$work/click$i.txt.screen")" >&2
done
# The minute and the win run side by side, each on its own server.
"${on_display[@]}" bash "$0" --one-minute "$work/minute.txt" &
minute_job=$!
sleep 1
"${on_display[@]}" bash "$0" --one-win "$work/win.txt" &
win_job=$!
"$build/bench/virtual_time" 200 >"$work/virtual.txt"
wait "$minute_job" "$win_job"

first=$(cut -d' ' -f1 "$work/starts.txt" | median)
cpu_wait=$(cut -d' ' -f2 "$work/starts.txt" | median)
hwm=$(cut -d' ' -f3 "$work/starts.txt" | median)
ticks=$(field "$work/minute.txt" ticks)
worst_tick=$(field "$work/minute.txt" worst_tick_ms)
end_late=$(field "$work/minute.txt" end_late_ms)
flights=$(cat "$work/minute.txt" "$work/win.txt" | awk '/^flight/ {print $2}')
flight_median=$(median <<<"$flights")
flight_worst=$(awk '{d = $1 - 1980; if (d < 0) d = -d; if (d > w) w = d} END {printf "%.1f", w}' <<<"$flights")
cpu_loss=$(field "$work/minute.txt" cpu_after_loss)
cpu_closing=$(field "$work/win.txt" cpu_closing)
cpu_tune=$(field "$work/win.txt" cpu_tune)
hwm_won=$(field "$work/win.txt" hwm_won)
ratio=$(field "$work/virtual.txt" ratio)
logs=("$work"/click*.txt "$work/minute.txt" "$work/win.txt")
cues=$(cat "${logs[@]}" | grep -c '^cue')
to_screen=$(cat "$work"/*.screen | awk '/^start_to_screen/ {print $2}')
terms=$(cat "$work"/click*.screen | awk '/^term_ms/ {print $2}')

echo "tavrel benchmark: Release build, Xvfb 1280x1024x24, $(nproc) cores; medians of $runs starts"
row "figure" "measured" "bound"
row "first frame after process start" "$first ms" "< 300 ms"
row "CPU while waiting for Start (10 s)" "$cpu_wait %" "< 1 % of one core"
row "CPU after a loss (10 s)" "$cpu_loss %" "< 1 % of one core"
row "CPU in the closing scene (10 s)" "$cpu_closing %" "< 1 % of one core"
row "CPU while the victory tune plays (10 s)" "$cpu_tune %" "(MIDI synthesis)"
row "peak resident memory (VmHWM), waiting for Start" "$hwm kB" "< 80 MB"
row "peak resident memory (VmHWM), whole won game" "$hwm_won kB" "< 80 MB"
row "countdown ticks seen" "$ticks" "60"
row "worst countdown tick off Start + k s" "$worst_tick ms" "< 50 ms"
row "minute's end off Start + 60 s" "$end_late ms" "< 50 ms"
row "66-tick flight, median of $(wc -l <<<"$flights")" "$flight_median ms" "1980 ms +- 5 % (99 ms)"
row "66-tick flight, worst off 1980 ms" "$flight_worst ms" "< 99 ms"
row "cue cost on the game's thread, median; worst of $cues" "$(cue_costs "${logs[@]}")" "< 1 ms"
row "Start's click to the pieces on screen, median of $(wc -l <<<"$to_screen")" "$(median <<<"$to_screen") ms" \
  "< 16.7 ms (one frame)"
row "  the same, worst (first games after launch)" "$(worst <<<"$to_screen") ms" "< 16.7 ms"
row "SIGTERM to the program's end, tune playing; worst" "$(median <<<"$terms"); $(worst <<<"$terms") ms" "< 500 ms"
row "virtual time / real time, 200 whole games" "$ratio" "> 1000"
