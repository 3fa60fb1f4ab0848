#!/usr/bin/env bash
# Builds the fuzz targets and runs them, in one of two ways:
#
# The random search (the default) runs each target for a given time,
# mutating its seeds and what it found before; any finding (crash,
# sanitizer report, leak, timeout, memory beyond the limit) fails the run
# and leaves the input in build/fuzz/artifacts/. Every change to a parser
# or a budget runs it for its targets before it lands. Inputs found to
# cover more are kept in build/fuzz/fuzz/NAME/found/.
#   fuzz/run.sh                          every target for 10 minutes
#   fuzz/run.sh --time 3600 layout       one target for an hour
#
# The seed run (--seeds) runs each target once over its seeds and nothing
# else: the seed files of fuzz/NAME/seeds/ and those its CMakeLists.txt
# writes, among them every fault found through the target. It searches
# nothing, so it gives the same result on every run; ./test.sh runs it.
#   fuzz/run.sh --seeds                  every target over its seeds
#
# In the random search an input that takes longer than --timeout seconds
# (10 unless given) is a finding too: a page must never hold the reader for
# seconds. A target's folder may hold a file timeout with a limit of its
# own, where the reader allows its work to take longer. One rule sets every
# limit: no longer than the most that the target's work may cost in the
# release reader, times the factor by which the sanitizers slow that work
# (measured by running the same inputs in both; the target's CMakeLists.txt
# gives the numbers). Work that takes longer than its limit is slow input
# handling or work charged below its cost: a fault to mend, never a reason
# for a longer limit. The limit counts wall time, so a busy machine makes
# it tighter. To measure a factor again (after the interpreter or a charge
# changes), run a loop of the simplest steps as a page's script in the
# release reader and through the target (PROGRAM -runs=1 FILE) and compare
# the CPU times. The seed run stops an input only after --timeout seconds (600
# unless given), so that only an input that never ends fails it there; the
# seeds' cost is checked by the tests, which count work. Every target's
# folder holds a file max_len: the largest input the random search tries,
# large enough for the faults that need size (deep nesting, long programs,
# huge tags, expressions or packages).
set -euo pipefail
cd "$(dirname "$0")/.."

time_limit=600
timeout=""
seeds=false
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) time_limit=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --seeds) seeds=true; shift ;;
    -*) echo "usage: fuzz/run.sh [--seeds] [--time SECONDS] [--timeout SECONDS] [TARGET...]" >&2; exit 2 ;;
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
  # The build's corpus folder holds the seeds alone; what the search finds
  # goes to found/, which only the search reads.
  corpus="build/fuzz/fuzz/$name/corpus"
  if $seeds; then
    mapfile -t inputs < <(find "$corpus" -type f | sort)
    options=(-timeout="${timeout:-600}" -rss_limit_mb=2048 -artifact_prefix=build/fuzz/artifacts/)
    echo "fuzz: $name over its ${#inputs[@]} seeds"
    [ ${#inputs[@]} -eq 0 ] && continue
    run=("$program" "${options[@]}" "${inputs[@]}")
  else
    limit=${timeout:-10}
    [ -f "fuzz/$name/timeout" ] && limit=$(cat "fuzz/$name/timeout")
    found="build/fuzz/fuzz/$name/found"
    mkdir -p "$found"
    options=(-max_total_time="$time_limit" -timeout="$limit" -rss_limit_mb=2048
             -max_len="$(cat "fuzz/$name/max_len")" -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1)
    echo "fuzz: $name (${time_limit}s)"
    run=("$program" "${options[@]}" "$found" "$corpus")
  fi
  if ! "${run[@]}" >"build/fuzz/$name.log" 2>&1; then
    tail -40 "build/fuzz/$name.log"
    echo "fuzz: $name found a fault; the input is in build/fuzz/artifacts/" >&2
    status=1
  fi
done
exit $status
