#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks and
# the fuzz targets need. Quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev
  qt6-translations-l10n
  zlib1g-dev libjpeg-dev libogg-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format lld
  fonts-wqy-zenhei fonts-wqy-microhei fonts-dejavu-core
  xvfb openbox x11-utils xdotool gnugo lua5.4 liblua5.4-dev
  pulseaudio
  python3 busybox nginx-light
  libssl-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
