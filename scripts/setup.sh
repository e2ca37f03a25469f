#!/usr/bin/env bash
# Installs what building and testing Corvane needs, from Debian's archive. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6
  libsqlite3-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-comic-neue
  xvfb xauth poppler-utils
)

# Making the Debian package and testing it: dpkg-shlibdeps, desktop-file-validate.
packages+=(dpkg-dev desktop-file-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
