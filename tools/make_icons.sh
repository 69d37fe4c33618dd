#!/usr/bin/env bash
# Renders the program icon from assets/tavrel_icon.svg: the PNGs of the Linux
# icon theme (assets/icons/) and the fifteen-image assets/tavrel.ico.
# Needs rsvg-convert, ImageMagick and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")/../assets"
mkdir -p icons
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "icons/tavrel-$size.png" tavrel_icon.svg
done

# Palette images: reduce the colours with ImageMagick; transparent pixels go
# to the ICO's AND mask, so they need no palette entry.
args=()
for size in 16 32; do
  convert "icons/tavrel-$size.png" -channel A -threshold 50% +channel \
    -colors 16 "PNG8:$tmp/c4-$size.png"
  args+=(-b 4 "$tmp/c4-$size.png")
done
for size in 16 24 32 48; do
  convert "icons/tavrel-$size.png" -channel A -threshold 50% +channel \
    -colors 256 "PNG8:$tmp/c8-$size.png"
  args+=(-b 8 "$tmp/c8-$size.png")
done
for size in 16 24 32 48; do
  # 24-bit images keep transparency only in the AND mask
  convert "icons/tavrel-$size.png" -channel A -threshold 50% +channel "$tmp/c24-$size.png"
  args+=(-b 24 "$tmp/c24-$size.png")
done
for size in 16 24 32 48; do
  args+=(-b 32 "icons/tavrel-$size.png")
done
args+=(-r icons/tavrel-256.png)

icotool --create --output=tavrel.ico "${args[@]}"
icotool --list tavrel.ico
