#!/usr/bin/env bash
# Installs the Debian packages that the game needs to build and run ("run"),
# or additionally those that the tests need ("test"). Does nothing when all
# of them are present already.
set -euo pipefail

run_packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libmpg123-dev
  libfontconfig-dev fontconfig libexpat1-dev libx11-dev
  fonts-ipafont-gothic fonts-rocknroll
  timgm6mb-soundfont
  xdg-utils
  libxcursor-dev
)
test_packages=(
  libgtest-dev
  xvfb xdotool x11-utils imagemagick
  icoutils sox libsox-fmt-mp3 desktop-file-utils
  procps
  libxfixes-dev
  clang-format shellcheck
)

wanted=("${run_packages[@]}")
if [ "${1:-run}" = "test" ]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
