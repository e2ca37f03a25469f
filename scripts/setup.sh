#!/usr/bin/env bash
# Installs what running, building and testing Corvane needs, from Debian's archive. Safe to
# run again.
set -euo pipefail

# What the program itself needs at run time: the Qt and SQLite libraries it links, the
# image plugins it shows pictures through, the fonts its windows and reports name, the
# desktop's opener (xdg-open) for the help page and the maker's web page, and the
# PulseAudio client library the refill alarm plays through. The sound server itself is the
# desktop session's (PipeWire or PulseAudio) and is not installed here.
run_packages=(
  libqt6widgets6 libqt6printsupport6 libqt6multimedia6 libqt6svg6 libsqlite3-0 libpulse0
  fonts-liberation fonts-comic-neue
  xdg-utils
)

# What building, testing and the benchmarks need besides.
build_packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev
  libsqlite3-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth poppler-utils
)

# The dose reminders' tests start a session bus of their own.
build_packages+=(dbus-daemon)

# Making the Debian package and testing it: dpkg-shlibdeps, desktop-file-validate, lintian,
# appstreamcli, and man for the manual page.
build_packages+=(dpkg-dev desktop-file-utils lintian appstream man-db)

missing=()
for p in "${run_packages[@]}" "${build_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
