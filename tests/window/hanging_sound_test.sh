#!/usr/bin/env bash
# The game in a real window while its sound hangs for good: "tavrelin.mp3" is
# a named pipe that nobody writes, so the sound thread, decoding it ahead at
# start-up, waits in it forever. The window must keep drawing and ticking
# (the entry, Start, the pieces, a flight), and the program must end promptly
# with status 0 when the window is closed or gets SIGTERM.
#   hanging_sound_test.sh close|term TAVREL CLOSE_WINDOW WORK_DIR
set -euo pipefail

way=$1
close_window=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
shot=$work/shot.png
program_dir=$work/program
cp -r "$(dirname "$2")" "$program_dir"
tavrel=$program_dir/$(basename "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

rm "$program_dir/tavrelin.mp3"
mkfifo "$program_dir/tavrelin.mp3"

# The bound of this test: well above the half second that the program aims
# at (bench/run.sh measures that), far below a wait for the sound.
limit_ms=1000

piece_fx='b > 0.3 && b - r > 0.2'
pieces_at() { count_where "$piece_fx" "$1" "$2" 795 795; }

start_game
wait_for 15 $(($(area 2475 720) / 2)) 0 255 255 4118 5970 2475 720 || fail "Start did not appear ($shot)"
echo "ok: the monster glided in and Start showed"
click_start
[ "$(pieces_at 2520 8790)" -ge 50 ] || fail "no piece shown after Start ($shot)"
echo "ok: pieces shown"

clicked=$(now_ms)
click_at 2520 8790 795 795
until take_shot && [ "$(pieces_at 2520 8790)" -lt 10 ]; do
  [ $(($(now_ms) - clicked)) -lt 3000 ] || fail "the piece did not rise after its click ($shot)"
  sleep 0.02
done
echo "ok: the piece rose"
expect_alone

begun=$(now_ms)
case $way in
  close) "$close_window" "$wid" || fail "could not send WM_DELETE_WINDOW" ;;
  term) kill -TERM "$pid" ;;
  *) fail "unknown way $way" ;;
esac
while kill -0 "$pid" 2>/dev/null; do
  took=$(($(now_ms) - begun))
  [ "$took" -lt 10000 ] || fail "still running 10 s after the $way"
  sleep 0.01
done
took=$(($(now_ms) - begun))
status=0
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "exit status $status after the $way"
[ "$took" -lt "$limit_ms" ] || fail "ended $took ms after the $way, expected under $limit_ms ms"
echo "ok: ended $took ms after the $way, status 0"
