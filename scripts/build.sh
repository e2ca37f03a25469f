#!/usr/bin/env bash
# Configures and builds Corvane into build/, laying out the program folder build/program.
# Arguments, and the words of $CORVANE_CMAKE_OPTIONS (CI's settings), go to the configure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
read -r -a options <<< "${CORVANE_CMAKE_OPTIONS:-}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
  "${options[@]}" "$@" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
