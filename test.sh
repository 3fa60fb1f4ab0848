#!/usr/bin/env bash
# Sets up, checks the sources' layout (scripts/check-format.sh), builds and
# runs every test (sanitizer build), then runs each fuzz target once over
# its seeds, the faults found through it among them (fuzz/run.sh --seeds:
# no random search, so every run gives the same result; the random search
# is fuzz/run.sh without --seeds). Where
# the machine has no sound service, a private PulseAudio server with a null
# output plays the sounds of the tests that use the machine's sound output.
#   ./test.sh            everything
#   ./test.sh -R regex   only the ctest tests that match (no layout check,
#                        no fuzz run)
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
if [ $# -eq 0 ]; then scripts/check-format.sh; fi
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# A private sound server, its socket, cookie and state in a scratch folder,
# for as long as the tests run.
if command -v pulseaudio >/dev/null && ! pactl info >/dev/null 2>&1; then
  pulse=$(mktemp -d)
  export PULSE_RUNTIME_PATH=$pulse PULSE_STATE_PATH=$pulse PULSE_COOKIE=$pulse/cookie PULSE_SERVER=unix:$pulse/native
  # The clients read this cookie rather than make one in the home folder.
  head -c 256 /dev/urandom >"$PULSE_COOKIE"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --log-target=stderr \
    --load="module-native-protocol-unix socket=$pulse/native auth-anonymous=1 auth-cookie-enabled=0" --load=module-null-sink \
    >"$pulse/server.log" 2>&1 &
  sound_server=$!
  trap 'kill "$sound_server" 2>/dev/null; wait "$sound_server" 2>/dev/null; rm -rf "$pulse"' EXIT
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
fi

# The benchmarks are built too, so that a change that breaks one shows
# here; they run apart (README, "Benchmarks and fuzzing").
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
# A write through a pointer into a stack frame that has ended is found too,
# not only one into a scope that has.
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"

if [ $# -eq 0 ] && [ -n "$(find fuzz -mindepth 2 -name CMakeLists.txt -print -quit)" ]; then
  fuzz/run.sh --seeds
fi
