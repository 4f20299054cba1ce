#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the diary needs.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config qt6-base-dev libsqlite3-dev libsodium-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  xvfb xdotool imagemagick poppler-utils fonts-liberation2 unrtf
  dbus at-spi2-core sqlite3 x11-utils bc strace
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
