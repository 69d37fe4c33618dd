#!/usr/bin/env bash
# Checks the house style, builds the game and every test (installing missing
# Debian packages first) and runs them all. The tests run under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh test
bash scripts/style.sh
cmake -S . -B build-test -DTAVREL_SANITIZE=ON -DTAVREL_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)"
