#!/usr/bin/env bash
# The installer killed at every step of its work in turn, installing into
# a folder whose levels it makes: before its first removal or renaming,
# before its second, and so on until it has written the reader (later
# kills find the folder as the reader's writing does). After each kill the
# installer runs once more and the uninstaller after it: the machine is as
# before, without the folder, the levels above it that the install made,
# or a scratch folder or payload copy that the killed installer left.
#   killed_installer.sh INSTALLER ZVK KILL_BEFORE_REMOVAL_LIBRARY
set -euo pipefail
installer=$1
zvk=$2
killer=$3
source "$(dirname "$0")/setup_world.sh"
export TMPDIR=$scratch/tmp
mkdir "$scratch/place" "$TMPDIR" "$HOME/Desktop"
folder=$scratch/place/made/Lumeka

# Everything below the folder, with its type.
left_in() { (cd "$1" && find . -mindepth 1 -printf '%p %y\n' | sort | tr '\n' ' '); }

# ASan, when the programs carry it, lets the library come first.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
kills=0
for step in $(seq 1000); do
  status=0
  # The shell's own word on the kill goes with the program's output.
  { LD_PRELOAD=$killer KILL_BEFORE_REMOVAL=$step "$installer" --headless "$folder" >/dev/null 2>&1 || status=$?; } 2>/dev/null
  [ "$status" -eq 137 ] || fail "the installer was not killed before step $step: it ended with $status"
  kills=$((kills + 1))
  reader_written=no
  [ ! -e "$folder/TelvoReader.exe" ] || reader_written=yes
  "$installer" --headless "$folder" >/dev/null 2>"$scratch/install.txt" ||
    fail "after a kill before step $step the install failed: $(cat "$scratch/install.txt")"
  unpack_uninstaller "$folder"
  "$folder/uninstall.exe" --yes >/dev/null 2>"$scratch/uninstall.txt" ||
    fail "after a kill before step $step the uninstall failed: $(cat "$scratch/uninstall.txt")"
  [ -z "$(left_in "$scratch/place")" ] && [ -z "$(left_in "$TMPDIR")" ] ||
    fail "a kill before step $step, an install and an uninstall left: $(left_in "$scratch/place") $(left_in "$TMPDIR")"
  [ "$reader_written" = no ] || break
done
echo "killed the installer before each of its first $kills steps; each time an install and an uninstall left nothing"
