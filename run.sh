#!/usr/bin/env bash
# Sets up, builds and runs the system's main job: for now the page renderer
# on the start page of the sample start book (system/open.zvk of the demo
# install folder), written as a PNG.
#   ./run.sh                 the start page
#   ./run.sh --install DIR   installs into DIR with the installer (without
#                            its wizard's pages), then starts the installed
#                            reader once the build has one
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--install" ] && [ $# -ne 2 ]; then
  echo "usage: ./run.sh [--install DIR]" >&2
  exit 2
fi

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null

if [ "${1:-}" = "--install" ]; then
  cmake --build build/release -j "$(nproc)" --target installer
  folder=$(realpath -m -- "$2")
  report=$(build/release/apps/installer/installer --headless "$folder")
  echo "$report"
  installed=${report#installed into }
  if [ "$(cat build/release/apps/installer/payload-reader.txt)" != built ]; then
    echo "The reader program is not built yet, so there is no reader to start."
    exit 0
  fi
  cd "$installed"
  exec ./TelvoReader.exe
fi

cmake --build build/release -j "$(nproc)"

book=build/release/demo/system/open.zvk
picture=build/release/start-page.png
build/release/tools/pageshot/pageshot "$book" default.txt -w 800 -o "$picture"
echo "The start page of the sample book is in $(pwd)/$picture"
