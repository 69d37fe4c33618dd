#!/usr/bin/env bash
# The game in a real window while its sound hangs for good: the audio device
# is SDL's disk driver writing into a named pipe that nobody reads, so the
# sound thread waits in opening it for ever. The window must keep drawing
# and ticking (the entry, Start, the pieces, a flight), and the program must
# end promptly with status 0 when the window is closed or gets SIGTERM,
# saying that it ended without the sound.
#   hanging_sound_test.sh close|term TAVREL CLOSE_WINDOW WORK_DIR
set -euo pipefail

way=$1
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
begin_window_test "${@:2}"

mkfifo "$work/device"

# The sound waits for ever, so ending at all shows that the end does not wait
# for it; how quickly it ends is the bench's to measure (bench/run.sh).
first_piece() {
  local left top
  read -r left top <<<"${spots[0]}"
  n=$(pieces_at "$left" "$top") || n=-1
  seen="$n piece pixels at the first piece's place"
}
first_piece_shown() { first_piece && [ "$n" -ge 50 ]; }
first_piece_gone() { first_piece && [ "$n" -ge 0 ] && [ "$n" -lt 10 ]; }

start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device"
expect_within "Start shown once the monster has arrived" 60 start_shown
click_start
expect_within "pieces shown after Start" 30 first_piece_shown
click_piece 0
expect_within "the first piece rises after its click" 30 first_piece_gone
expect_alone

case $way in
  close) "$close_window" "$wid" || fail "could not send WM_DELETE_WINDOW" ;;
  term) kill -TERM "$pid" ;;
  *) fail "unknown way $way" ;;
esac
expect_exit "the $way"
echo "ok: ended $ended_ms ms after the $way, status 0"
said_once "tavrel: the sound did not end within "
