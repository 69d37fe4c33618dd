#!/usr/bin/env bash
# Builds the game and every test (installing missing Debian packages first)
# and runs them all. The tests run under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh test
cmake -S . -B build-test -DTAVREL_SANITIZE=ON -DTAVREL_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)"
