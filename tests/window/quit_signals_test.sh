#!/usr/bin/env bash
# The signals that end a program from outside, SIGTERM, SIGINT and SIGHUP
# (the terminal that started the game has gone), end the game as closing its
# window does: with status 0, and with the leak check of a sanitized build
# passed. One game for each signal; then, for each, a start held up for good
# in the machine's font set-up, which the signal ends with status 0 within
# half a second.
#   quit_signals_test.sh TAVREL CLOSE_WINDOW WORK_DIR
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
begin_window_test "$@"

for signal in TERM INT HUP; do
  start_game
  expect_within "the window drawn before SIG$signal" 60 at_least 1000 0 255 0 "${window_box[@]}"
  kill "-$signal" "$pid"
  expect_exit "SIG$signal"
  echo "ok: SIG$signal ended the game in $ended_ms ms, status 0"
done

# The machine's font rules include a named pipe that a holder opens for
# writing and never writes to: fontconfig's read of it waits for ever. The
# holder's open returns once the game has opened the pipe, in its start.
pipe=$work/rules.pipe
mkfifo "$pipe"
cat >"$work/fonts.conf" <<RULES
<?xml version="1.0"?>
<fontconfig><include>$pipe</include></fontconfig>
RULES

holder=
stop_all() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  stop_game
}

for signal in TERM INT HUP; do
  rm -f "$work/opened"
  (exec 3>"$pipe" && : >"$work/opened" && exec sleep infinity) &
  holder=$!
  launch_game FONTCONFIG_FILE="$work/fonts.conf"
  trap stop_all EXIT
  deadline=$((SECONDS + 60))
  until [ -f "$work/opened" ]; do
    game_running || fail_game_ended "before it read the font rules"
    [ $SECONDS -lt $deadline ] || fail "the game did not open the font rules' pipe within 60 s"
    sleep 0.01
  done
  ! find_window 0 || fail "a window showed although the start is held up"
  kill "-$signal" "$pid"
  expect_exit "SIG$signal during the held-up start"
  [ "$ended_ms" -le 500 ] || fail "SIG$signal during the held-up start took $ended_ms ms to end the game"
  echo "ok: SIG$signal ended the held-up start in $ended_ms ms, status 0"
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  holder=
done
