# Shell functions shared by the real-window tests: start the game on the X
# server that on_display.sh started, find its window, take screenshots, count
# pixels of a colour in a control's box (twips / 15 = pixels), click, close.
# The sourcing script sets: tavrel, close_window, program_dir, work, shot.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# start_game [VAR=VALUE...]: runs the game from its program folder with the
# dummy audio driver; the assignments given override or add variables.
start_game() {
  started_ms=$(now_ms)
  (cd "$program_dir" && exec env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$@" "$tavrel") \
    2>"$work/stderr.txt" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  if ! find_window 60; then
    kill -0 "$pid" 2>/dev/null || fail "the game ended without a window: $(tail -n 5 "$work/stderr.txt")"
    fail "no window titled tavrel within 60 s; visible: $(xdotool search --onlyvisible --name . 2>/dev/null | xargs)"
  fi
}

# find_window SECONDS: sets wid to the game's window once it shows. xdotool's
# own --sync dies when a window vanishes while it walks the tree (SDL makes
# short-lived windows at start-up): poll instead.
find_window() {
  wid=
  local deadline=$((SECONDS + $1))
  while [ -z "$wid" ] && [ $SECONDS -lt $deadline ]; do
    wid=$(xdotool search --onlyvisible --name '^tavrel$' 2>/dev/null | head -n 1) || true
    [ -n "$wid" ] || sleep 0.05
  done
  [ -n "$wid" ]
}

# The file changes only when a whole new screenshot is there.
take_shot() {
  import -window "$wid" "$work/partial.png" 2>/dev/null && mv "$work/partial.png" "$shot"
}

px() { echo $((($1 + 7) / 15)); }

# crop LEFT TOP WIDTH HEIGHT (twips): ImageMagick's geometry of the box.
crop() { echo "$(px "$3")x$(px "$4")+$(px "$1")+$(px "$2")"; }

# count R G B LEFT TOP WIDTH HEIGHT (twips): pixels of that exact colour in the box.
count() {
  convert "$shot" -crop "$(crop "$4" "$5" "$6" "$7")" +repage \
    -fill black +opaque "rgb($1,$2,$3)" -fill white -opaque "rgb($1,$2,$3)" \
    -format '%[fx:round(mean*w*h)]' info:
}

# count_where FX LEFT TOP WIDTH HEIGHT: pixels in the box for which the
# ImageMagick expression holds (channels r, g, b from 0 to 1), for pictures
# whose scaled, smoothed colours have no one exact value.
count_where() {
  convert "$shot" -crop "$(crop "$2" "$3" "$4" "$5")" +repage -alpha off -fx "$1" -colorspace Gray \
    -format '%[fx:round(mean*w*h)]' info:
}

area() { echo $(($(px "$1") * $(px "$2"))); }

# expect_at_least WHAT MIN R G B LEFT TOP WIDTH HEIGHT
expect_at_least() {
  local what=$1 min=$2 n
  shift 2
  n=$(count "$@")
  [ "$n" -ge "$min" ] || fail "$what: $n pixels of rgb($1,$2,$3), expected at least $min ($shot)"
  echo "ok: $what ($n pixels)"
}

expect_none() {
  local what=$1 n
  shift
  n=$(count "$@")
  [ "$n" -eq 0 ] || fail "$what: $n pixels of rgb($1,$2,$3), expected none ($shot)"
  echo "ok: $what"
}

# Polls screenshots until the box holds at least MIN pixels of the colour.
wait_for() {
  local seconds=$1 min=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    take_shot && [ "$(count "$@")" -ge "$min" ] && return 0
    sleep 0.05
  done
  return 1
}

# click_at LEFT TOP WIDTH HEIGHT (twips): a left click at the box's centre.
click_at() {
  xdotool mousemove --window "$wid" "$(px $(($1 + $3 / 2)))" "$(px $(($2 + $4 / 2)))" click 1
}

retry_shown() { [ "$(count 240 240 240 9330 720 1245 375)" -ge $(($(area 1245 375) / 2)) ]; }

# Clicks the shown Start button and waits until it has gone.
click_start() {
  click_at 4118 5970 2475 720
  local deadline=$((SECONDS + 5))
  until take_shot && [ "$(count 0 255 255 4118 5970 2475 720)" -eq 0 ]; do
    [ $SECONDS -lt $deadline ] || fail "Start still shown after the click ($shot)"
    sleep 0.05
  done
  echo "ok: Start clicked and gone"
}

# The game still runs and its window is the only visible one with a name:
# no dialog or other window came up.
expect_alone() {
  kill -0 "$pid" 2>/dev/null || fail "the game is gone ($(tail -n 5 "$work/stderr.txt"))"
  local windows
  windows=$(xdotool search --onlyvisible --name . 2>/dev/null | sort -u) || true
  [ "$windows" = "$wid" ] || fail "visible windows: $(echo $windows), expected only the game's $wid"
}

close_and_expect_exit() {
  "$close_window" "$wid" || fail "could not send WM_DELETE_WINDOW"
  local status=0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 5 s after WM_DELETE_WINDOW"
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status after closing"
  echo "ok: closed, exit status 0"
}
