#!/usr/bin/env bash
# Sets up, builds and starts the reader on the demo install folder
# build/release/demo, whose start book system/open.zvk is the sample start
# book.
#   ./run.sh                 the reader's window on the start book; without
#                            a display (DISPLAY and WAYLAND_DISPLAY unset)
#                            the reader opens the sample Go book on a
#                            virtual screen whose picture, once the book's
#                            contents show, goes to build/release/reader.png
#   ./run.sh --install DIR   installs into DIR with the installer (without
#                            its wizard's pages), then starts the installed
#                            reader the same way
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--install" ] && [ $# -ne 2 ]; then
  echo "usage: ./run.sh [--install DIR]" >&2
  exit 2
fi

# Starts the reader program $1 on the install folder $2.
start_reader() {
  export GOREADER_EXEDIR=$2
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$1"
  fi
  # No display: the reader on a virtual screen, opening the sample book
  # as another program would ask it to, with run-time folders of its own
  # so that a reader running elsewhere does not refuse it.
  local picture=$PWD/build/release/reader.png
  local book
  book=$(build/release/tools/scramble/scramble "LOCALOPEN $2/books\\gobook.zvk")
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  rm -f "$picture"
  XDG_RUNTIME_DIR=$runtime xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" "$4" & reader=$!
    # The contents page'\''s title "围棋入门" names the window once it shows.
    "$2" "$3" --title "围棋入门" --wait 120 || { kill "$reader"; exit 1; }
    kill -TERM "$reader"
    wait "$reader"
  ' run "$1" "$PWD/build/release/tools/screenshot/screenshot" "$picture" "$book"
  echo "The reader showed the sample book on a virtual screen; the picture is $picture"
}

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null

if [ "${1:-}" = "--install" ]; then
  cmake --build build/release -j "$(nproc)" --target installer screenshot scramble
  folder=$(realpath -m -- "$2")
  report=$(build/release/apps/installer/installer --headless "$folder")
  echo "$report"
  installed=${report#installed into }
  start_reader "$installed/TelvoReader.exe" "$installed"
  exit 0
fi

cmake --build build/release -j "$(nproc)"
start_reader "$PWD/build/release/apps/reader/TelvoReader.exe" "$PWD/build/release/demo"
