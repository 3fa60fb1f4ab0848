#!/usr/bin/env bash
# The headless installer and the uninstaller as real processes: protected
# destinations are refused with nothing written; a folder whose name holds
# blanks, '"' and '%' is installed, the installed reader is started, and
# the uninstaller unpacked into the folder (as the reader does) removes
# everything again.
#   install_and_uninstall.sh INSTALLER ZVK
set -euo pipefail
installer=$1
zvk=$2

scratch=$(mktemp -d)
reader_pid=
cleanup() {
  if [ -n "$reader_pid" ]; then kill "$reader_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export HOME=$scratch/home
export XDG_CONFIG_HOME=$scratch/config
export XDG_DATA_HOME=$scratch/share
export XDG_RUNTIME_DIR=$scratch/run
export GOREADER_REGISTRY=$scratch/registry.ini
unset GOREADER_EXEDIR GOREADER_SETTINGS
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
desktop_entry=$HOME/Desktop/墨舟阅读器.desktop

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Protected folders, with and without a trailing separator.
for destination in /usr /usr/ "$HOME" "$HOME/"; do
  status=0
  "$installer" --headless "$destination" >/dev/null 2>"$scratch/refused.txt" || status=$?
  [ "$status" -eq 4 ] || fail "installing into $destination ended with $status: $(cat "$scratch/refused.txt")"
done
[ ! -e "$GOREADER_REGISTRY" ] || fail "a refused installation wrote the registry"
[ -z "$(ls -A "$HOME")" ] || fail "a refused installation wrote into the home folder"

folder=$scratch/'my "100%" books'
"$installer" --headless "$folder" >"$scratch/installed.txt" 2>"$scratch/install-errors.txt" ||
  fail "installing into $folder failed: $(cat "$scratch/install-errors.txt")"
grep -qF "installed into $folder/" "$scratch/installed.txt" || fail "unexpected report: $(cat "$scratch/installed.txt")"
for item in TelvoReader.exe update.exe TelvoDlCenter.exe system/MAIN system/localM.zvk system/open.zvk \
  system/sys01.dat system/sys02.dat system/help.zvk system/EXT_UPD01.dat system/EXT_DLC01.dat \
  system/EXT_UNI01.dat system/EXT_PAC01.dat system/ogg.dll system/vorbis.dll system/vorbisenc.dll \
  system/vorbisfile.dll system/tryShell.shl books/gobook.zvk books/gobook-note.tpl; do
  [ -s "$folder/$item" ] || fail "$item was not installed"
done
for program in TelvoReader.exe update.exe TelvoDlCenter.exe; do
  [ -x "$folder/$program" ] || fail "$program is not a program"
done
[ -d "$folder/cache" ] && [ -d "$folder/data" ] || fail "cache and data were not made"
grep -qF "filename=$folder/TelvoReader.exe" "$GOREADER_REGISTRY" || fail "no install record: $(cat "$GOREADER_REGISTRY")"
# The entry starts the reader by its exact path: '"' escaped, '%' doubled,
# the backslashes of the escape doubled again by the string rules.
grep -qxF "Exec=\"$scratch/my \\\\\"100%%\\\\\" books/TelvoReader.exe\"" "$desktop_entry" ||
  fail "the desktop entry does not start the reader: $(cat "$desktop_entry")"
grep -qxF "Path=$folder" "$desktop_entry" || fail "the desktop entry does not start in the folder: $(cat "$desktop_entry")"

# The reader, started as the installer's finish starts it, shows its
# main window: its title appears in the window directory.
(cd "$folder" && exec ./TelvoReader.exe) &
reader_pid=$!
for _ in $(seq 600); do
  compgen -G "$XDG_RUNTIME_DIR/goreader/windows/*.title" >/dev/null && break
  kill -0 "$reader_pid" 2>/dev/null || fail "the installed reader ended at once"
  sleep 0.1
done
compgen -G "$XDG_RUNTIME_DIR/goreader/windows/*.title" >/dev/null || fail "the installed reader showed no window"
kill "$reader_pid"
wait "$reader_pid" 2>/dev/null || true
reader_pid=

# The reader unpacks the uninstaller into the install folder on its first
# start; where it was stopped before it got there, the test unpacks it the
# same way.
if [ ! -e "$folder/uninstall.exe" ]; then
  "$zvk" extract "$folder/system/EXT_UNI01.dat" -o "$folder" >/dev/null
  chmod +x "$folder/uninstall.exe"
fi
"$folder/uninstall.exe" --yes 2>"$scratch/removed.txt" || fail "the uninstaller failed: $(cat "$scratch/removed.txt")"
[ ! -e "$folder" ] || fail "left behind: $(find "$folder")"
[ ! -e "$desktop_entry" ] || fail "the desktop entry was left"
! grep -qi wvnreg "$GOREADER_REGISTRY" || fail "the install record was left"
echo "installed into and removed from $folder"
