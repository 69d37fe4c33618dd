#!/usr/bin/env bash
# The desktop's details in the real program: the window's icon, the game's
# pointer at the desktop's pointer size, a filled slot, and a run without a
# display.
#   desktop_test.sh MODE TAVREL CLOSE_WINDOW WORK_DIR
# cursor_probe, which reads the pointer the X server shows, lies beside
# close_window.
# Modes:
#   look:         (on_display.sh, XCURSOR_SIZE unset) every image of the icon
#                 in _NET_WM_ICON; the pointer over the read-me label and Start
#                 at Xcursor's default size, the arrow elsewhere; a filled slot
#                 drawn over its whole box
#   pointer_size: (on_display.sh) the pointer at XCURSOR_SIZE=40
#   big_icon:     (on_display.sh) the icon's largest image 2048 pixels a side:
#                 the window takes it scaled to its own size, in one request
#                 the X server takes, the pointer is drawn from it, and the
#                 game plays on
#   no_display:   (no X server) one line and a failure status when no display
#                 can be reached; a video driver named by the user is kept
set -euo pipefail

mode=$1
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
begin_window_test "${@:2}"
cursor_probe=$(dirname "$close_window")/cursor_probe

# The sizes of the images that the window's icon holds: "16x16 24x24 ...".
icon_sizes() {
  xprop -len 100000000 -id "$wid" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | xargs
}

# _NET_WM_ICON holds exactly the icon's images, pixel for pixel: width,
# height, then ARGB rows, for each of the build's TAVREL_ICON_SIZES.
check_window_icon() {
  local size sizes expected=$work/icon-expected.txt actual=$work/icon-actual.txt
  read -ra sizes <<<"$TAVREL_ICON_SIZES"
  for size in "${sizes[@]}"; do
    printf '%s\n%s\n' "$size" "$size"
    convert "$program_dir/assets/icons/tavrel-$size.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
      awk '{printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3}'
  done >"$expected"
  # The icon's images load beside the window: the property comes once they are in.
  local deadline=$((SECONDS + 30))
  until xprop -len 100000000 -id "$wid" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
    sed 's/^_NET_WM_ICON=//' | tr -d ' ' | tr ',' '\n' | sed '/^$/d' >"$actual" && cmp -s "$expected" "$actual"; do
    [ $SECONDS -lt $deadline ] ||
      fail "_NET_WM_ICON is not the icon's ${#sizes[@]} images within 30 s: $(wc -l <"$actual") values," \
        "expected $(wc -l <"$expected") ($actual)"
    sleep 0.05
  done
  echo "ok: the window icon holds the images $(icon_sizes)"
}

# The server's pointer now: sets default_size, width, height, xhot, yhot and
# blue (its clearly blue opaque pixels), and saves its image.
read_pointer() {
  local reading
  reading=$("$cursor_probe" "$work/pointer.pam") || fail "cursor_probe failed"
  read -r default_size width height xhot yhot blue <<<"$reading"
}

# expect_pointer WHAT SIZE LEFT TOP WIDTH HEIGHT: with the mouse at the box's
# centre, the server shows the icon at SIZE x SIZE, hot spot at its centre.
expect_pointer() {
  local what=$1 size=$2 half=$(($2 / 2))
  xdotool mousemove --window "$wid" "$(px $(($3 + $5 / 2)))" "$(px $(($4 + $6 / 2)))"
  local deadline=$((SECONDS + 20))
  while read_pointer; do
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] && [ "$xhot" -eq "$half" ] && [ "$yhot" -eq "$half" ] &&
      [ "$blue" -ge $((size * size / 4)) ] && break
    [ $SECONDS -lt $deadline ] || fail "$what: the pointer is ${width}x${height}, hot spot $xhot,$yhot," \
      "$blue blue pixels; expected the icon at ${size}x${size}, hot spot $half,$half"
    sleep 0.05
  done
  cp "$work/pointer.pam" "$work/pointer-$size.pam"
  echo "ok: $what: the icon at ${size}x${size}, hot spot $half,$half ($blue blue pixels)"
}

expect_arrow() {
  xdotool mousemove --window "$wid" 20 600
  local deadline=$((SECONDS + 20))
  while read_pointer && [ "$blue" -gt 0 ]; do
    [ $SECONDS -lt $deadline ] || fail "the pointer over the background still shows the icon (${width}x${height})"
    sleep 0.05
  done
  echo "ok: the arrow over the background (${width}x${height})"
}

first_slot_filled() {
  local n
  n=$(count_where "$piece_fx" "${slot_lefts[0]}" "$slot_top" "$slot_size" "$slot_size") || n=-1
  seen="$n piece pixels in the first slot, expected at least 50"
  [ "$n" -ge 50 ]
}

landed_or_over() { first_slot_filled || retry_shown; }

# Launches the pieces until one lands and fills the first slot. The monster
# may catch them all, or the minute end the game: then Retry, and a new game.
fill_a_slot() {
  local deadline=$((SECONDS + 240))
  while [ $SECONDS -lt $deadline ]; do
    expect_within "Start shown" 60 start_shown
    click_start
    click_pieces_until $((deadline - SECONDS)) landed_or_over || break
    if first_slot_filled; then
      keep_shot "first slot filled"
      return 0
    fi
    echo "note: no piece landed in that game; Retry"
    click_at "${retry_box[@]}"
    expect_within "Retry gone after its click" 30 retry_gone
  done
  fail "no piece landed within 240 s: $seen ($shot)"
}

# The piece's spheres touch its picture's left, right and bottom edges: drawn
# over the whole slot, they reach into the frame's outer two pixels there.
check_filled_slot() {
  local left=${slot_lefts[0]} top=$slot_top size=$slot_size
  cp "$shot" "$work/filled-slot.png"
  expect_piece_at_edge left "$left" "$top" 30 "$size"
  expect_piece_at_edge right $((left + size - 30)) "$top" 30 "$size"
  expect_piece_at_edge bottom "$left" $((top + size - 30)) "$size" 30
}

# expect_piece_at_edge EDGE LEFT TOP WIDTH HEIGHT: piece pixels in the strip.
expect_piece_at_edge() {
  local n
  n=$(count_where "$piece_fx" "$2" "$3" "$4" "$5")
  [ "$n" -ge 4 ] ||
    fail "the filled slot's picture stops short of its $1 edge: $n piece pixels in its outer 2 px" \
      "($work/filled-slot.png)"
  echo "ok: the filled slot's picture reaches its $1 edge ($n piece pixels in the outer 2 px)"
}

# run_without_display WHAT PATTERN ENV-ARGUMENTS...: the game, with no
# Wayland display, ends within 60 s with a failure status and one line on
# stderr that matches the pattern.
run_without_display() {
  local what=$1 pattern=$2 status=0 said
  shift 2
  (cd "$program_dir" && exec env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$@" \
    SDL_AUDIODRIVER=dummy timeout 60 "$tavrel") >"$work/stdout.txt" 2>"$work/stderr.txt" ||
    status=$?
  [ "$status" -ne 124 ] || fail "$what: still running after 60 s"
  [ "$status" -ne 0 ] || fail "$what: exit status 0"
  said=$(cat "$work/stderr.txt")
  if [ "$(wc -l <"$work/stderr.txt")" -ne 1 ] || ! [[ $said =~ $pattern ]]; then
    fail "$what: stderr is \"$said\", expected one line matching /$pattern/"
  fi
  [ ! -s "$work/stdout.txt" ] || fail "$what: wrote to stdout: $(head -c 200 "$work/stdout.txt")"
  echo "ok: $what: exit status $status and the one line \"$said\""
}

# holds_font_file PID: one of the process's open files is a font.
holds_font_file() {
  local fd
  for fd in "/proc/$1/fd/"*; do
    [[ $(readlink "$fd" 2>/dev/null) =~ \.(ttf|ttc|otf)$ ]] && return 0
  done
  return 1
}

# A video driver that the user names is kept, even one that shows nothing:
# the game runs on it and says nothing.
run_on_named_driver() {
  (cd "$program_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$tavrel") >"$work/stdout.txt" 2>"$work/stderr.txt" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  # Running, it measures and draws its texts: it holds a font file open.
  local deadline=$((SECONDS + 60))
  until holds_font_file "$pid"; do
    kill -0 "$pid" 2>/dev/null || fail "SDL_VIDEODRIVER=offscreen: the game ended: $(tail -n 3 "$work/stderr.txt")"
    [ $SECONDS -lt $deadline ] || fail "SDL_VIDEODRIVER=offscreen: no font opened within 60 s"
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null || fail "SDL_VIDEODRIVER=offscreen: the game ended"
  [ ! -s "$work/stderr.txt" ] || fail "SDL_VIDEODRIVER=offscreen: stderr: $(head -n 3 "$work/stderr.txt")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  trap - EXIT
  echo "ok: SDL_VIDEODRIVER=offscreen is kept: the game runs on it, silent"
}

case $mode in
  look)
    unset XCURSOR_SIZE
    start_game
    check_window_icon
    read_pointer
    echo "Xcursor's default pointer size on this display: $default_size"
    expect_pointer "over the read-me label" "$default_size" "${readme_box[@]}"
    expect_arrow
    expect_within "Start shown once the monster has arrived" 60 start_shown
    expect_pointer "over Start" "$default_size" "${start_box[@]}"
    fill_a_slot
    check_filled_slot
    close_and_expect_exit
    ;;
  pointer_size)
    export XCURSOR_SIZE=40
    start_game
    read_pointer
    [ "$default_size" -eq 40 ] || fail "Xcursor's default size is $default_size with XCURSOR_SIZE=40"
    expect_pointer "over the read-me label at XCURSOR_SIZE=40" 40 "${readme_box[@]}"
    close_and_expect_exit
    ;;
  big_icon)
    export XCURSOR_SIZE=96
    copy_program
    largest=${TAVREL_ICON_SIZES##* }
    convert "$program_dir/assets/icons/tavrel-$largest.png" -filter point -resize 2048x2048 \
      "$program_dir/assets/icons/tavrel-$largest.png"
    start_game
    expected_sizes=$(for size in $TAVREL_ICON_SIZES; do printf '%sx%s ' "$size" "$size"; done)
    deadline=$((SECONDS + 30))
    until held=$(icon_sizes) && [ "$held " = "$expected_sizes" ]; do
      game_running || fail_game_ended "while the window took its icon"
      [ $SECONDS -lt $deadline ] || fail "the window's icon holds the images ${held:-none}, expected $expected_sizes"
      sleep 0.05
    done
    echo "ok: the window's icon holds the images $held"
    # A pointer this large is drawn from the largest image.
    expect_pointer "over the read-me label at XCURSOR_SIZE=96" 96 "${readme_box[@]}"
    expect_alone
    close_and_expect_exit
    ! grep -q 'X Error\|refused' "$work/stderr.txt" || fail "the game met an X error: $(stderr_tail 5)"
    echo "ok: no X error"
    ;;
  no_display)
    # A display named by a socket in this test's own folder, where no server
    # is or ever will be.
    no_server=$work/no-server
    mkdir -p "$no_server"
    run_without_display "DISPLAY=$no_server/X:0, where no server is" \
      '^tavrel: cannot open a display: .+; set DISPLAY or WAYLAND_DISPLAY$' DISPLAY="$no_server/X:0"
    run_without_display "DISPLAY unset" '^tavrel: cannot open a display: set DISPLAY or WAYLAND_DISPLAY$' -u DISPLAY
    run_on_named_driver
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
