#!/usr/bin/env bash
# Builds everything again with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there, headless. Any finding fails its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-asan" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$root/build-asan"
ctest --output-on-failure -j"$(nproc)" "$@"
