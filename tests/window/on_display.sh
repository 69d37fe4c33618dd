#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb picks a free display number
# itself and reports it once it accepts connections (-displayfd), so two runs
# side by side never reach for the same display.
#   on_display.sh COMMAND [ARGUMENT...]
# The command sees DISPLAY set to the new server, and no Wayland display.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: on_display.sh COMMAND [ARGUMENT...]" >&2; exit 2; }

scratch=$(mktemp -d)
xvfb=
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# -noreset: by default Xvfb resets itself whenever its last client leaves,
# and drops a client that connects meanwhile. A test polls with short-lived
# clients (xdotool, import), so one of them leaving just as the game connects
# would end the game with "cannot open a display". A desktop always keeps
# clients (the window manager, the panel); this server never resets.
# connection_churn (window_display_keeps_clients) checks it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!

# The number arrives with a newline once the server is ready; a busy machine
# may take a while to start it.
display=
deadline=$((SECONDS + 60))
while [ -z "$display" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "on_display.sh: Xvfb ended before it reported a display:" >&2
    tail -n 20 "$scratch/xvfb.log" >&2
    exit 1
  fi
  [ $SECONDS -lt $deadline ] || { echo "on_display.sh: no display from Xvfb within 60 s" >&2; exit 1; }
  if grep -q '^[0-9][0-9]*$' "$scratch/display" 2>/dev/null; then
    display=$(head -n 1 "$scratch/display")
  else
    sleep 0.05
  fi
done

status=0
env -u WAYLAND_DISPLAY DISPLAY=":$display" "$@" || status=$?
exit "$status"
