#!/usr/bin/env bash
# Checks the house style of the tracked files: every C++ file laid out as
# .clang-format says, and every shell script clean under shellcheck
# (.shellcheckrc), following the files that a script sources.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t cpp < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${cpp[@]}"; then
  echo "style: the C++ files named above are not laid out as .clang-format says;" \
    "run clang-format -i on them" >&2
  exit 1
fi

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
if ! shellcheck -x "${scripts[@]}"; then
  echo "style: shellcheck finds the problems above in the shell scripts" >&2
  exit 1
fi
