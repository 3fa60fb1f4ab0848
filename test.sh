#!/usr/bin/env bash
# Sets up, builds and runs every test (sanitizer build), then a short smoke
# run of each fuzz target over its seed corpus.
#   ./test.sh            everything
#   ./test.sh -R regex   only the ctest tests that match
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCH=OFF >/dev/null
cmake --build build/test -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"

if [ $# -eq 0 ] && [ -n "$(find fuzz -mindepth 2 -name CMakeLists.txt -print -quit)" ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON >/dev/null
  cmake --build build/fuzz -j "$jobs"
  for dir in fuzz/*/; do
    name=$(basename "$dir")
    [ -x "build/fuzz/fuzz/$name/fuzz_$name" ] || continue
    echo "fuzz smoke: $name"
    mkdir -p build/fuzz/artifacts
    "build/fuzz/fuzz/$name/fuzz_$name" -runs=2000 -max_total_time=20 -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/artifacts/ \
      "build/fuzz/fuzz/$name/corpus" >/dev/null 2>"build/fuzz/$name.log" || { tail -40 "build/fuzz/$name.log"; exit 1; }
  done
fi
