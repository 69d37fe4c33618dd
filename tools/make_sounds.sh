#!/usr/bin/env bash
# Makes the four sounds in sounds/: the two MIDI tunes (make_midi.py) and
# the two short effects, synthesised with sox and written as MP3 (sox's MP3
# output needs libsox-fmt-mp3).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$here/make_midi.py"

# A bright two-note bell (E6 then B6) for a piece reaching the hole.
bell() { # file delay fundamental octave slightly-sharp-twelfth
  sox -n -r 44100 -c 1 "$1" synth 0.5 sine "$3" sine "$4" sine "$5" \
    remix 1v0.6,2v0.3,3v0.1 fade q 0.005 0.5 0.45 pad "$2" 0
}
bell "$tmp/b1.wav" 0 1318.51 2637.02 3968.72
bell "$tmp/b2.wav" 0.09 1975.53 3951.07 5946.34
sox -m "$tmp/b1.wav" "$tmp/b2.wav" -c 2 "$tmp/in.wav" gain -n -3
sox "$tmp/in.wav" -C 192 "$out/tavrelin.mp3"

# A falling "wah wah wah waah" for a lost game.
wah() { # file length frequency
  sox -n -r 44100 -c 1 "$1" synth "$2" sawtooth "$3" lowpass 1400 \
    tremolo 6 30 fade q 0.02 "$2" 0.08
}
wah "$tmp/l1.wav" 0.32 392.00
wah "$tmp/l2.wav" 0.32 369.99
wah "$tmp/l3.wav" 0.32 349.23
wah "$tmp/l4.wav" 0.9 329.63
sox "$tmp/l1.wav" "$tmp/l2.wav" "$tmp/l3.wav" "$tmp/l4.wav" -c 2 "$tmp/lose.wav" gain -n -3
sox "$tmp/lose.wav" -C 128 "$out/lose1.mp3"
