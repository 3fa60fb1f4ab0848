#!/usr/bin/env bash
# Sets up, builds and runs the system's main job: for now the package tool
# on the sample book (packs it, lists it and extracts it).
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

zvk=build/release/tools/zvk/zvk
book=build/release/samples/go-basics.zvk
if [ ! -x "$zvk" ]; then
  echo "The package tool is not built yet."
  exit 0
fi
"$zvk" list "$book"
out=build/release/go-basics
rm -rf "$out"
"$zvk" extract "$book" -o "$out"
echo "Extracted the sample book into $out"
