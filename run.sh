#!/usr/bin/env bash
# Sets up, builds and runs the system's main job: for now the page renderer
# on the start page of the sample start book (system/open.zvk of the demo
# install folder), written as a PNG.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

book=build/release/demo/system/open.zvk
picture=build/release/start-page.png
build/release/tools/pageshot/pageshot "$book" default.txt -w 800 -o "$picture"
echo "The start page of the sample book is in $(pwd)/$picture"
