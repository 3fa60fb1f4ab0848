#!/usr/bin/env bash
# The headless installer and the uninstaller as real processes: protected
# destinations are refused with nothing written; a folder whose name holds
# blanks, '"' and '%' is installed, the installed reader is started, and
# the uninstaller unpacked into the folder (as the reader does) refuses
# while that reader runs and removes everything again once it has gone. A
# copy of the uninstaller elsewhere removes nothing of the installation
# named by the environment, and links planted in the folder lead neither
# program outside it.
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

# A temporary folder that is missing or full (the file-size limit stands in
# for a full disk) is reported as such, not as a damaged installer; the
# installer leaves no copy of its payload behind.
mkdir "$scratch/full-temp"
for case in "$scratch/missing-temp unlimited" "$scratch/full-temp 1000"; do
  read -r temp blocks <<<"$case"
  status=0
  (ulimit -f "$blocks" && trap '' XFSZ && TMPDIR=$temp exec "$installer" --headless "$scratch/temp-test") \
    >/dev/null 2>"$scratch/temp.txt" || status=$?
  [ "$status" -eq 6 ] && grep -q "temporary folder is full or cannot be used" "$scratch/temp.txt" ||
    fail "with the temporary folder $temp ($blocks blocks) the installer ended with $status: $(cat "$scratch/temp.txt")"
done
[ -z "$(ls -A "$scratch/full-temp")" ] || fail "a full temporary folder kept $(ls -A "$scratch/full-temp")"

folder=$scratch/'my "100%" books'
"$installer" --headless "$folder" >"$scratch/installed.txt" 2>"$scratch/install-errors.txt" ||
  fail "installing into $folder failed: $(cat "$scratch/install-errors.txt")"
grep -qF "installed into $folder/" "$scratch/installed.txt" || fail "unexpected report: $(cat "$scratch/installed.txt")"
for item in TelvoReader.exe update.exe TelvoDlCenter.exe system/MAIN system/localM.zvk system/open.zvk \
  system/sys01.dat system/sys02.dat system/help.zvk system/EXT_UPD01.dat system/EXT_DLC01.dat \
  system/EXT_UNI01.dat system/EXT_PAC01.dat system/ogg.dll system/vorbis.dll system/vorbisenc.dll \
  system/vorbisfile.dll system/tryShell.shl books/gobook.zvk books/gobook-note.tpl goreader-media.so \
  goreader-print.so goreader-network.so goreader-jpeg.so goreader-vorbis.so goreader-crypto.so; do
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

# The reader unpacks the uninstaller into the install folder on its first
# start; where it was not there yet, the test unpacks it the same way.
if [ ! -e "$folder/uninstall.exe" ]; then
  "$zvk" extract "$folder/system/EXT_UNI01.dat" -o "$folder" >/dev/null
  chmod +x "$folder/uninstall.exe"
fi
status=0
"$folder/uninstall.exe" --yes 2>/dev/null || status=$?
[ "$status" -eq 3 ] || fail "the uninstaller ended with $status while the folder's reader ran"
status=0
"$installer" --headless "$folder" >/dev/null 2>"$scratch/install-errors.txt" || status=$?
[ "$status" -eq 7 ] && grep -q "reader of that folder runs" "$scratch/install-errors.txt" ||
  fail "re-installing over the running reader ended with $status: $(cat "$scratch/install-errors.txt")"
[ -s "$folder/TelvoReader.exe" ] || fail "the uninstaller removed the running reader"
kill "$reader_pid"
wait "$reader_pid" 2>/dev/null || true
reader_pid=

# A copy of the uninstaller in another folder removes that folder's
# installation (none), never the one the environment names.
mkdir "$scratch/elsewhere"
cp "$folder/uninstall.exe" "$scratch/elsewhere/"
status=0
GOREADER_EXEDIR=$folder "$scratch/elsewhere/uninstall.exe" --yes 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "the uninstaller elsewhere ended with $status"
[ -s "$folder/TelvoReader.exe" ] && [ -s "$folder/books/gobook.zvk" ] ||
  fail "the uninstaller elsewhere removed the installation the environment named"

# Links planted as books and system: a re-install replaces them with
# folders and writes nothing outside; planted again, the uninstaller removes
# them as links.
outside=$scratch/outside
mkdir "$outside"
echo outside >"$outside/gobook.zvk"
echo outside >"$outside/gobook-note.tpl"
echo outside >"$outside/MAIN"
plant_links() {
  rm -rf "$folder/books" "$folder/system"
  ln -s "$outside" "$folder/books"
  ln -s "$outside" "$folder/system"
}
outside_is_whole() {
  [ "$(ls "$outside" | tr '\n' ' ')" = "MAIN gobook-note.tpl gobook.zvk " ] || fail "$1 changed $outside: $(ls "$outside")"
  for f in gobook.zvk gobook-note.tpl MAIN; do
    [ "$(cat "$outside/$f")" = outside ] || fail "$1 wrote $outside/$f"
  done
}
plant_links
"$installer" --headless "$folder" >/dev/null 2>"$scratch/install-errors.txt" ||
  fail "re-installing over planted links failed: $(cat "$scratch/install-errors.txt")"
outside_is_whole "the re-install"

# What a killed install left beside the reader goes with the next one.
head -c 100000 /dev/zero >"$folder/TelvoReader.exe.Ab12Cd"
"$installer" --headless "$folder" >/dev/null 2>"$scratch/install-errors.txt" ||
  fail "re-installing failed: $(cat "$scratch/install-errors.txt")"
[ ! -e "$folder/TelvoReader.exe.Ab12Cd" ] || fail "the re-install kept a killed install's scratch file"
[ ! -L "$folder/books" ] && [ -s "$folder/books/gobook.zvk" ] && [ -s "$folder/system/MAIN" ] ||
  fail "the re-install did not make its own folders"
plant_links
"$folder/uninstall.exe" --yes 2>"$scratch/removed.txt" || fail "the uninstaller failed: $(cat "$scratch/removed.txt")"
[ ! -e "$folder" ] || fail "left behind: $(find "$folder")"
outside_is_whole "the uninstaller"
[ ! -e "$desktop_entry" ] || fail "the desktop entry was left"
! grep -qi wvnreg "$GOREADER_REGISTRY" || fail "the install record was left"
echo "installed into and removed from $folder"
