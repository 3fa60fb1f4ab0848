#!/usr/bin/env bash
# Sets up, checks the sources' layout (scripts/check-format.sh), builds and
# runs every test (sanitizer build), then a short smoke run of each fuzz
# target over its seed corpus (fuzz/run.sh runs them for longer).
#   ./test.sh            everything
#   ./test.sh -R regex   only the ctest tests that match (no layout check,
#                        no fuzz run)
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
if [ $# -eq 0 ]; then scripts/check-format.sh; fi
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCH=OFF >/dev/null
cmake --build build/test -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"

if [ $# -eq 0 ] && [ -n "$(find fuzz -mindepth 2 -name CMakeLists.txt -print -quit)" ]; then
  fuzz/run.sh --runs 2000 --time 20
fi
