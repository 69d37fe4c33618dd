#!/usr/bin/env bash
# Builds the game (installing missing Debian packages first) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build/program
exec ./tavrel
