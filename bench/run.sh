#!/usr/bin/env bash
# Measures the game with a Release build and prints a table of figures:
#   - first frame on screen after process start (bench/first_frame polls one
#     screen pixel every millisecond), CPU while waiting for Start, and peak
#     resident memory: medians of RUNS runs of the real game;
#   - the real clock: the 60 countdown ticks and the minute's end against
#     Start's click + k s, and the 66-tick flights against 1.98 s
#     (bench/timing: the real game on the real loop, watched);
#   - CPU after a loss and during the closing scene after a win;
#   - virtual time: whole games on the form model against the real time taken.
# Every run of the game has its own X server (Xvfb, 1280x1024x24).
#   bench/run.sh [RUNS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-bench
program_dir=$build/program
on_display=(bash "$root/tests/window/on_display.sh")

# px, find_window and click_at, shared with the real-window tests.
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

spots=("2520 8790" "3330 7980" "4140 8790" "4965 7980" "5775 8790" "7410 8790" "6585 7980")

# The watched game: Start, then the pieces named (66-tick ones from the
# bottom row), 2.2 s apart. Leaves $pid and $log.
watched_game() {
  log=$1
  shift
  cd "$program_dir"
  SDL_AUDIODRIVER=dummy "$build/bench/timing" "$program_dir" >"$log" &
  pid=$!
  find_window 30 || { echo "no tavrel window within 30 s" >&2; exit 1; }
  wait_line "$log" '^arrived' 15
  click_at 4118 5970 2475 720
  wait_line "$log" '^start' 5
  local piece
  for piece in "$@"; do
    set -- ${spots[$piece]}
    click_at "$1" "$2" 795 795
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

case "${1:-}" in
  --one-start) one_start "$2"; exit ;;
  --one-minute) one_minute "$2"; exit ;;
  --one-win) one_win "$2"; exit ;;
esac

runs=${1:-5}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF -DTAVREL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in $(seq "$runs"); do
  "${on_display[@]}" bash "$0" --one-start "$work/probe$i.txt" >>"$work/starts.txt"
  echo "start run $i: $(tail -n 1 "$work/starts.txt")" >&2
done
# The minute and the win run side by side, each on its own server.
"${on_display[@]}" bash "$0" --one-minute "$work/minute.txt" &
minute_job=$!
sleep 1
"${on_display[@]}" bash "$0" --one-win "$work/win.txt" &
win_job=$!
"$build/bench/virtual_time" 200 >"$work/virtual.txt"
wait "$minute_job" "$win_job"

median() {
  sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
field() { awk -v k="$2" '{for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1)}' "$1"; }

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

row() { printf '  %-52s %12s   %s\n' "$1" "$2" "$3"; }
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
row "virtual time / real time, 200 whole games" "$ratio" "> 1000"
