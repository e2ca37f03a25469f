#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder with a fresh database
# (an existing one is kept) and starts Corvane.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/program/corvane" "$@"
