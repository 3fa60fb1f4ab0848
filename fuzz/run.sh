#!/usr/bin/env bash
# Builds the fuzz targets and runs each over its corpus for a given time;
# any finding (crash, sanitizer report, leak, timeout, memory beyond the
# limit) fails the run and leaves the input in build/fuzz/artifacts/.
#   fuzz/run.sh                    every target for 10 minutes
#   fuzz/run.sh --time 3600 layout one target for an hour
#   fuzz/run.sh --runs 2000 --time 20   the short run of ./test.sh
# An input that takes longer than --timeout seconds (10 unless given) is a
# finding too: a page must never hold the reader for seconds. A target's
# folder may hold a file timeout with a longer limit of its own, where
# honest work takes longer under the sanitizers than in the reader.
# Every target's folder holds a file max_len: the largest input it tries,
# large enough for the faults that need size (deep nesting, long programs,
# huge tags, expressions or packages). Inputs found to cover more are kept
# in the build's corpus folders.
set -euo pipefail
cd "$(dirname "$0")/.."

time_limit=600
runs=-1
timeout=10
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) time_limit=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    -*) echo "usage: fuzz/run.sh [--time SECONDS] [--runs N] [--timeout SECONDS] [TARGET...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/*/; do
    [ -f "$dir/CMakeLists.txt" ] && targets+=("$(basename "$dir")")
  done
fi

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs"
mkdir -p build/fuzz/artifacts

export QT_QPA_PLATFORM=offscreen
status=0
for name in "${targets[@]}"; do
  program="build/fuzz/fuzz/$name/fuzz_$name"
  if [ ! -x "$program" ]; then
    echo "fuzz: no target $name" >&2
    exit 2
  fi
  if [ ! -f "fuzz/$name/max_len" ]; then
    echo "fuzz: $name has no max_len" >&2
    exit 2
  fi
  limit=$timeout
  [ -f "fuzz/$name/timeout" ] && limit=$(cat "fuzz/$name/timeout")
  options=(-runs="$runs" -max_total_time="$time_limit" -timeout="$limit" -rss_limit_mb=2048
           -max_len="$(cat "fuzz/$name/max_len")" -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1)
  echo "fuzz: $name (${time_limit}s)"
  if ! "$program" "${options[@]}" "build/fuzz/fuzz/$name/corpus" >"build/fuzz/$name.log" 2>&1; then
    tail -40 "build/fuzz/$name.log"
    echo "fuzz: $name found a fault; the input is in build/fuzz/artifacts/" >&2
    status=1
  fi
done
exit $status
