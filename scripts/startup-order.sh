#!/usr/bin/env bash
# Writes apps/reader/startup.order: the functions of the reader program that
# run from its start to its first painted page on the start book, one
# linker symbol a line. The release link places them side by side (see
# apps/reader/CMakeLists.txt), so that start-up pages in a few runs of the
# program's code instead of pieces of nearly all of it. Run it after
# changes that move much of the start-up's work; a function missing from
# the list only lies elsewhere, nothing else changes.
#
# Needs the release build with its benchmarks (its paint probe notes the
# first page), valgrind and Xvfb:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=ON
#   cmake --build build/release
#   scripts/startup-order.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
reader=$build/apps/reader/TelvoReader.exe
probe=$build/bench/startup/libbench_startup_probe.so
for needed in "$reader" "$probe" "$build/demo/system/open.zvk"; do
  [ -e "$needed" ] || { echo "startup-order: missing $needed (build $build with -DBUILD_BENCH=ON)" >&2; exit 1; }
done
for tool in valgrind Xvfb python3 nm; do
  command -v "$tool" >/dev/null || { echo "startup-order: missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

cp -r "$build/demo" "$work/install"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export DISPLAY=:$display QT_QPA_PLATFORM=xcb GOREADER_EXEDIR=$work/install HOME=$work/home XDG_RUNTIME_DIR=$work/runtime

# Once untimed: the reader's first start in a folder unpacks programs.
STARTUP_PROBE_START=0 STARTUP_PROBE_OUT=$work/first.txt LD_PRELOAD=$PWD/$probe "$reader" >/dev/null 2>&1 &
first=$!
for _ in $(seq 300); do [ -s "$work/first.txt" ] && break; sleep 0.1; done
kill "$first"
wait "$first" 2>/dev/null || true

# Then under callgrind up to its first page of the start book; callgrind
# writes what ran when a signal the reader leaves alone ends it (ended
# politely, the reader would run its shut-down too).
STARTUP_PROBE_START=0 STARTUP_PROBE_OUT=$work/page.txt STARTUP_PROBE_AFTER=system/open.zvk LD_PRELOAD=$PWD/$probe \
  valgrind --tool=callgrind --callgrind-out-file="$work/calls" "$reader" >/dev/null 2>&1 &
run=$!
for _ in $(seq 1200); do [ -s "$work/page.txt" ] && break; sleep 0.1; done
[ -s "$work/page.txt" ] || { echo "startup-order: the reader painted no page" >&2; exit 1; }
kill -USR2 "$run"
wait "$run" 2>/dev/null || true

nm --defined-only "$reader" >"$work/mangled"
nm -C --defined-only "$reader" >"$work/names"
python3 - "$work/calls" "$work/mangled" "$work/names" "$(basename "$reader")" >apps/reader/startup.order <<'EOF'
import re
import sys

calls, mangled, names, program = sys.argv[1:]

# Callgrind names each function once as "(id) name" and by its id after.
ran, files, functions, current = set(), {}, {}, None
for line in open(calls, errors="replace"):
    match = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if not match:
        continue
    kind, key, name = match.groups()
    table = files if kind.endswith("ob") else functions
    if name:
        table[key] = name
    if kind == "ob":
        current = files[key]
    elif kind == "fn" and current.endswith("/" + program):
        # A function's second level of recursion is named NAME'2.
        ran.add(re.sub(r"'\d+$", "", functions[key]))

# nm lists the same symbols in the same order with and without demangling.
order = set()
for plain, readable in zip(open(mangled), open(names)):
    plain, readable = plain.rstrip("\n").split(" ", 2), readable.rstrip("\n").split(" ", 2)
    if plain[1] in "tTwW" and readable[2] in ran:
        order.add(plain[2])
print("\n".join(sorted(order)))
EOF
echo "startup-order: $(wc -l <apps/reader/startup.order) functions in apps/reader/startup.order"
