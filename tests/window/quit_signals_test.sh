#!/usr/bin/env bash
# The signals that end a program from outside, SIGTERM, SIGINT and SIGHUP
# (the terminal that started the game has gone), end the game as closing its
# window does: with status 0, and with the leak check of a sanitized build
# passed. One game for each signal.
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
