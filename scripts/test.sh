#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Arguments go to ctest:
# ./scripts/test.sh -R NAME runs the tests whose names match NAME (after the build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
