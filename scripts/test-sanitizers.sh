#!/usr/bin/env bash
# Builds the tests again with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there, headless. Any finding fails its test.
# Only what the tests run is built (no program, no benchmarks), optimised a little less and
# with line tables for the findings' stack traces in place of full debug information.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# The words of $CORVANE_CMAKE_OPTIONS (CI's settings) go to the configure as well.
flags="-O1 -g1 -DNDEBUG"
read -r -a options <<< "${CORVANE_CMAKE_OPTIONS:-}"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
  -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCHMARKS=OFF "${options[@]}" >/dev/null
cmake --build "$root/build-asan" -j"$(nproc)" --target corvane_tests
export QT_QPA_PLATFORM=offscreen
cd "$root/build-asan"
ctest --output-on-failure -j"$(nproc)" "$@"
