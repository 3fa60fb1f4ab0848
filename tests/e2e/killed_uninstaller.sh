#!/usr/bin/env bash
# The uninstaller killed at every step of its work in turn: before its
# first removal, before its second, and so on until a run ends by itself.
# After each kill, one more `uninstall.exe --yes` (where the uninstaller is
# still there) leaves the install folder gone or empty, and no desktop or
# menu entry, no install record and no scratch file of one behind.
#   killed_uninstaller.sh INSTALLER ZVK KILL_BEFORE_REMOVAL_LIBRARY
set -euo pipefail
installer=$1
zvk=$2
killer=$3

scratch=$(mktemp -d)
reader_pid=
cleanup() {
  if [ -n "$reader_pid" ]; then kill -KILL "$reader_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Everything the installation touches lies in `world`, which is copied
# back whole before each run, so that the paths the entries and the
# record hold stay true.
world=$scratch/world
export HOME=$world/home
export XDG_CONFIG_HOME=$world/config
export XDG_DATA_HOME=$world/share
export XDG_RUNTIME_DIR=$world/run
export GOREADER_REGISTRY=$world/registry.ini
unset GOREADER_EXEDIR GOREADER_SETTINGS
mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
folder=$world/Lumeka
menu=$XDG_DATA_HOME/applications/墨舟互动阅读软件

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$installer" --headless "$folder" >/dev/null 2>"$scratch/install-errors.txt" ||
  fail "installing failed: $(cat "$scratch/install-errors.txt")"
# The reader's first start unpacks the uninstaller and makes the menu
# entries; it ends once its window shows.
(cd "$folder" && exec ./TelvoReader.exe) &
reader_pid=$!
for _ in $(seq 600); do
  compgen -G "$XDG_RUNTIME_DIR/goreader/windows/*.title" >/dev/null && break
  kill -0 "$reader_pid" 2>/dev/null || fail "the installed reader ended at once"
  sleep 0.1
done
kill "$reader_pid"
wait "$reader_pid" 2>/dev/null || true
reader_pid=
[ -x "$folder/uninstall.exe" ] && [ -e "$menu/卸载墨舟阅读器.desktop" ] ||
  fail "the reader made no uninstaller or menu entries: $(ls "$folder" "$menu" 2>&1)"
# What a reader's books and downloads add.
mkdir -p "$folder/data/book" "$folder/download"
echo record >"$folder/data/book/1.WVN"
echo part >"$folder/download/part.zvk"
echo page >"$folder/cache/page.txt"
cp -a "$world" "$scratch/installed"

restore() {
  rm -rf "$world"
  cp -a "$scratch/installed" "$world"
}

is_clean() {
  { [ ! -e "$folder" ] || [ -z "$(ls -A "$folder")" ]; } || fail "$1 left in the folder: $(ls -A "$folder")"
  [ -z "$(ls -A "$HOME/Desktop" 2>/dev/null)" ] || fail "$1 left on the desktop: $(ls -A "$HOME/Desktop")"
  [ -z "$(ls -A "$menu" 2>/dev/null)" ] || fail "$1 left in the menu: $(ls -A "$menu")"
  ! grep -qi wvnreg "$GOREADER_REGISTRY" 2>/dev/null || fail "$1 left the install record"
  ! compgen -G "$GOREADER_REGISTRY.*" >/dev/null || fail "$1 left a scratch file of the record: $(ls "$world")"
}

# ASan, when the programs carry it, lets the library come first.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
kills=0
for step in $(seq 1000); do
  restore
  status=0
  # The shell's own word on the kill goes with the program's output.
  { LD_PRELOAD=$killer KILL_BEFORE_REMOVAL=$step "$folder/uninstall.exe" --yes >/dev/null 2>&1 || status=$?; } 2>/dev/null
  if [ "$status" -ne 137 ]; then
    [ "$status" -eq 0 ] || fail "the uninstaller that was not killed ended with $status"
    is_clean "the uninstaller that was not killed"
    break
  fi
  kills=$((kills + 1))
  if [ -e "$folder/uninstall.exe" ]; then
    # Once the reader is gone only the uninstaller itself is left: it says
    # the installation was removed already, and goes.
    expected=2
    [ ! -e "$folder/TelvoReader.exe" ] || expected=0
    status=0
    "$folder/uninstall.exe" --yes >/dev/null 2>"$scratch/again.txt" || status=$?
    [ "$status" -eq "$expected" ] ||
      fail "after a kill before removal $step the uninstaller ended with $status: $(cat "$scratch/again.txt")"
  fi
  is_clean "a kill before removal $step and one more uninstall"
done
[ "$kills" -gt 0 ] || fail "the uninstaller was never killed"
echo "killed the uninstaller before each of its $kills removals; each time one more run removed the rest"
