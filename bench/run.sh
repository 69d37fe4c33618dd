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
# This script builds the Release tree and reports; each measuring step is
# bench/measure.sh's, on an X server of its own (Xvfb, 1280x1024x24).
#   bench/run.sh [RUNS]   (default 5)
# From program folders damaged as a careless or hostile user might leave them
# (a folder, a pipe, a terabyte of nothing, an hour-long chime, a chime whose
# header lies, 200 MB of garbage, a huge icon, pictures at and over the cap,
# font rules that reach out of their file): the time to the window, whether
# it draws, the peak memory, the end and the game's lines on stderr:
#   bench/run.sh --damaged-folder
# The time from a close and from SIGTERM to the program's end, 20 games
# each, with twice as many busy loops as cores beside them:
#   bench/run.sh --busy-endings
# COUNT starts (default 40) while a rebuild of the project with every core
# and a busy loop per core keep the machine busy, each judged on its first
# frame: the monster, and the window's icon already there:
#   bench/run.sh --busy-starts [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF -DTAVREL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

work=$(mktemp -d)
loops=()
finish() {
  local status=$?
  [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null || true
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    # The game's stderr and the screenshots that a failed step names.
    echo "bench: the steps' folders are kept in $work" >&2
  fi
}
trap finish EXIT

# measure STEP FOLDER [ARGUMENT...]: runs the step of bench/measure.sh on an X
# server of its own, in $work/FOLDER.
measure() {
  local step=$1 folder=$2
  shift 2
  bash tests/window/on_display.sh bash bench/measure.sh "$step" "$build" "$work/$folder" "$@"
}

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
  echo "tavrel from a damaged program folder: Release build, $(nproc) cores; each game 10 s after its window" \
    "shows, then closed; a game with no window within 30 s gets SIGTERM"
  row "case" "window, drawn, peak memory" "end, status"
  for case in folder-tune terabyte-chime pipe-monster pipe-sun hour-chime garbage-tune garbage-chime \
    lying-chime lying-chime-cut big-icon pictures-at-cap pictures-over-cap include-zero include-pipe dir-usr; do
    measure damaged "$case" "$case"
    figures=$work/$case/figures.txt
    row "$case" "$(field "$figures" window_ms) ms, $(field "$figures" drawn), $(field "$figures" hwm_kb) kB" \
      "$(field "$figures" close_ms)$(field "$figures" term_ms) ms, $(field "$figures" status)"
    sed 's/^/      /' "$work/$case/stderr.txt"
    rm -rf "${work:?}/$case"
  done
  exit
fi

if [ "${1:-}" = --busy-endings ]; then
  # Twice as many busy loops as cores keep the machine busy meanwhile.
  for _ in $(seq $(($(nproc) * 2))); do
    bash -c 'while :; do :; done' &
    loops+=($!)
  done
  for way in close term; do
    measure ending "$way" 20 "$way"
  done
  kill "${loops[@]}"
  loops=()
  echo "tavrel's end with $(($(nproc) * 2)) busy loops beside it: Release build, $(nproc) cores; 20 games each"
  row "figure" "measured" "aim"
  for way in close term; do
    times=$(cut -d' ' -f1 "$work/$way/endings.txt")
    row "$way to the program's end, median; worst" "$(median <<<"$times"); $(worst <<<"$times") ms" "< 500 ms"
    row "  exit statuses" "$(cut -d' ' -f2 "$work/$way/endings.txt" | sort | uniq -c | xargs)" "20 0"
  done
  exit
fi

if [ "${1:-}" = --busy-starts ]; then
  count=${2:-40}
  rebuild=$work/rebuild
  cmake -S . -B "$rebuild" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF >/dev/null
  # A process group of its own, so that the whole rebuild can be stopped.
  # shellcheck disable=SC2016 # expanded by the inner shell
  setsid bash -c 'while :; do cmake --build "$1" --clean-first -j"$(nproc)" >/dev/null 2>&1; done' _ "$rebuild" &
  rebuild_loop=$!
  for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    loops+=($!)
  done
  measure first_frames busy "$count"
  kill -- "-$rebuild_loop" "${loops[@]}"
  loops=()
  frames=$work/busy/frames.txt
  echo "tavrel's first frame, $count starts beside a rebuild with $(nproc) jobs and $(nproc) busy loops:" \
    "Release build, $(nproc) cores"
  row "figure" "measured" "aim"
  row "first frames showing the monster" "$(grep -c ' yes$' "$frames") of $count" "all"
  row "windows with their icon at the first frame" "$(awk '$2 > 0' "$frames" | wc -l) of $count" "all"
  row "  the icon's values then" "$(cut -d' ' -f2 "$frames" | sort | uniq -c | xargs)" ""
  times=$(cut -d' ' -f1 "$frames")
  row "map to first frame, median; worst" "$(median <<<"$times"); $(worst <<<"$times") ms" ""
  exit
fi

runs=${1:-5}
for i in $(seq "$runs"); do
  measure start "start$i" >>"$work/starts.txt"
  echo "start run $i: $(tail -n 1 "$work/starts.txt")" >&2
done
for i in $(seq "$runs"); do
  measure click "click$i"
  echo "click run $i: $(xargs <"$work/click$i/screen.txt")" >&2
done
# The minute and the win run side by side, each on its own server.
measure minute minute &
minute_job=$!
sleep 1
measure win win &
win_job=$!
"$build/bench/virtual_time" 200 >"$work/virtual.txt"
wait "$minute_job"
wait "$win_job"

minute=$work/minute/log.txt
win=$work/win/log.txt
first=$(cut -d' ' -f1 "$work/starts.txt" | median)
cpu_wait=$(cut -d' ' -f2 "$work/starts.txt" | median)
hwm=$(cut -d' ' -f3 "$work/starts.txt" | median)
ticks=$(field "$minute" ticks)
worst_tick=$(field "$minute" worst_tick_ms)
end_late=$(field "$minute" end_late_ms)
flights=$(cat "$minute" "$win" | awk '/^flight/ {print $2}')
flight_median=$(median <<<"$flights")
flight_worst=$(awk '{d = $1 - 1980; if (d < 0) d = -d; if (d > w) w = d} END {printf "%.1f", w}' <<<"$flights")
cpu_loss=$(field "$minute" cpu_after_loss)
cpu_closing=$(field "$win" cpu_closing)
cpu_tune=$(field "$win" cpu_tune)
hwm_won=$(field "$win" hwm_won)
ratio=$(field "$work/virtual.txt" ratio)
logs=("$work"/click*/log.txt "$minute" "$win")
cues=$(cat "${logs[@]}" | grep -c '^cue')
to_screen=$(cat "$work"/*/screen.txt | awk '/^start_to_screen/ {print $2}')
terms=$(cat "$work"/click*/screen.txt | awk '/^term_ms/ {print $2}')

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
