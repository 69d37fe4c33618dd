#!/usr/bin/env bash
# Measures the desktop under Xvfb with a Release build: CPU use while the
# window waits for Start (only the monster's 200 ms wandering timer runs),
# the time from process start to the first frame on screen, and the peak
# resident memory. Prints the medians of several runs.
#   bench/desktop.sh [RUNS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
program_dir=$(pwd)/$build/program

# One run on its own X server: prints "first_frame_ms cpu_percent hwm_kb".
one_run() {
  cd "$program_dir"
  local start_ns pid wid first_ms
  start_ns=$(date +%s%N)
  SDL_AUDIODRIVER=dummy ./tavrel &
  pid=$!
  # The first frame: the window's bottom-left pixel turns green.
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    wid=$(xdotool search --onlyvisible --name '^tavrel$' 2>/dev/null | head -n 1) || true
    if [ -n "$wid" ] &&
       [ "$(import -silent -window "$wid" -crop 1x1+5+680 -format '%[fx:p.r == 0 && p.g == 1 && p.b == 0]' info: 2>/dev/null)" = 1 ]; then
      break
    fi
    sleep 0.005
  done
  [ $SECONDS -lt $deadline ] || { echo "no green frame within 30 s" >&2; kill "$pid"; exit 1; }
  first_ms=$((($(date +%s%N) - start_ns) / 1000000))

  # Past the entry (2.1 s): only the wandering timer ticks.
  sleep 3
  local hz ticks_before ticks_after
  hz=$(getconf CLK_TCK)
  ticks_before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 10
  ticks_after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local cpu hwm
  cpu=$(awk -v t=$((ticks_after - ticks_before)) -v hz="$hz" 'BEGIN {printf "%.2f", t / hz / 10 * 100}')
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" || true
  echo "$first_ms $cpu $hwm"
}
# xvfb-run starts this script again for each run, on its own X server.
if [ "${1:-}" = --one-run ]; then
  one_run
  exit
fi

runs=${1:-5}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
results=$(mktemp)
trap 'rm -f "$results"' EXIT

for i in $(seq "$runs"); do
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --one-run >>"$results"
  echo "run $i: $(tail -n 1 "$results")" >&2
done

median() {
  sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
echo "Desktop benchmark, Release build, Xvfb 1280x1024x24, median of $runs runs:"
echo "  first frame on screen after process start: $(cut -d' ' -f1 "$results" | median) ms"
echo "  CPU while waiting for Start (10 s):        $(cut -d' ' -f2 "$results" | median) % of one core"
echo "  peak resident memory (VmHWM):              $(cut -d' ' -f3 "$results" | median) kB"
