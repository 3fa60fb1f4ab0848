#!/usr/bin/env bash
# The headless installer and the uninstaller as real processes: protected
# destinations and ones the system cannot name are refused with nothing
# written; a folder whose name holds blanks, '"' and '%' is installed, the
# installed reader is started, and the uninstaller unpacked into the folder
# (as the reader does) refuses while that reader runs, whatever login
# either was started from, and removes everything again once it has gone.
# Another installer or uninstaller at work on the folder, and a folder that
# cannot be written, are told as such. Without a display each program says
# so in one line. A copy of the uninstaller elsewhere removes nothing of the
# installation named by the environment, and links planted in the folder
# lead neither program outside it. A folder whose GBK name holds "\" bytes
# and ";" is installed and removed whole.
#   install_and_uninstall.sh INSTALLER ZVK
set -euo pipefail
installer=$1
zvk=$2

source "$(dirname "$0")/setup_world.sh"

# Without a display a windowed program says in one line that it needs one,
# naming the way that needs none, and ends with its own status.
says_it_needs_a_display() { # PROGRAM STATUS HINT
  local status=0
  without_display "$1" >/dev/null 2>"$scratch/display.txt" || status=$?
  [ "$status" -eq "$2" ] && [ "$(wc -l <"$scratch/display.txt")" -eq 1 ] &&
    grep -q "needs a graphical display" "$scratch/display.txt" && grep -qF -- "$3" "$scratch/display.txt" ||
    fail "$1 without a display ended with $status: $(cat "$scratch/display.txt")"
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

# Folders whose paths the system's GBK texts cannot name: characters
# outside GBK, and "\", which the system takes for a separator.
for name in Groß François björn 한글 😀 'back\slash'; do
  status=0
  "$installer" --headless "$scratch/$name/Lumeka" >/dev/null 2>"$scratch/refused.txt" || status=$?
  [ "$status" -eq 4 ] && grep -q "characters the reader cannot name" "$scratch/refused.txt" ||
    fail "installing into $name ended with $status: $(cat "$scratch/refused.txt")"
  [ ! -e "$scratch/$name" ] || fail "a refused installation made $name"
done
says_it_needs_a_display "$installer" 9 "installer --headless"

# A home without a desktop folder gets no entry there, and no folder is
# made for one; the installations below have a desktop folder.
"$installer" --headless "$scratch/no-desktop" >/dev/null 2>"$scratch/install-errors.txt" ||
  fail "installing into a home without a desktop folder failed: $(cat "$scratch/install-errors.txt")"
[ ! -e "$HOME/Desktop" ] || fail "the installer made a desktop folder: $(ls -A "$HOME/Desktop")"
rm -rf "$scratch/no-desktop"
mkdir "$HOME/Desktop"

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

says_it_needs_a_display "$folder/TelvoReader.exe" 1 "TelvoReader.exe"

# The reader, started as the installer's finish starts it, shows its main
# window: its title appears in the window directory. It is started from
# another login, whose runtime folder is left from another user (as after
# "su"): it keeps its runtime files in a private folder of its own.
foreign=$scratch/foreign
mkdir -p "$foreign/goreader" "$scratch/tmp"
chmod 700 "$foreign" "$foreign/goreader"
if [ "$(id -u)" -eq 0 ]; then chown 65534 "$foreign" "$foreign/goreader"; else foreign=/; fi
own_runtime=$scratch/tmp/goreader-$(id -u)
(cd "$folder" && XDG_RUNTIME_DIR=$foreign TMPDIR=$scratch/tmp exec ./TelvoReader.exe) &
reader_pid=$!
started+=("$reader_pid")
for _ in $(seq 600); do
  compgen -G "$own_runtime/windows/*.title" >/dev/null && break
  kill -0 "$reader_pid" 2>/dev/null || fail "the installed reader ended at once"
  sleep 0.1
done
compgen -G "$own_runtime/windows/*.title" >/dev/null || fail "the installed reader showed no window"

# The reader unpacks the uninstaller into the install folder on its first
# start; where it was not there yet, the test unpacks it the same way.
[ -e "$folder/uninstall.exe" ] || unpack_uninstaller "$folder"
# The uninstaller and the installer, each started from the user's own
# login, with another runtime folder than the reader's, or none, see that
# the folder's reader runs.
for runtime in "$XDG_RUNTIME_DIR" ""; do
  status=0
  XDG_RUNTIME_DIR=$runtime "$folder/uninstall.exe" --yes 2>/dev/null || status=$?
  [ "$status" -eq 3 ] || fail "the uninstaller ended with $status while the folder's reader ran (runtime '$runtime')"
done
status=0
"$installer" --headless "$folder" >/dev/null 2>"$scratch/install-errors.txt" || status=$?
[ "$status" -eq 7 ] && grep -q "reader of that folder runs" "$scratch/install-errors.txt" ||
  fail "re-installing over the running reader ended with $status: $(cat "$scratch/install-errors.txt")"
[ -s "$folder/TelvoReader.exe" ] || fail "the uninstaller removed the running reader"
# A second reader of the folder, from the user's own login, says that the
# reader runs, and shows no window; TERM ends it while its message shows.
(cd "$folder" && exec ./TelvoReader.exe) &
second_pid=$!
started+=("$second_pid")
waits_for_an_answer "$second_pid"
! compgen -G "$XDG_RUNTIME_DIR/goreader/windows/*.title" >/dev/null || fail "a second reader of the folder started"
ends_on_term "$second_pid"
second_pid=
[ "$ended" -eq 0 ] || fail "the second reader ended with $ended on TERM"
kill "$reader_pid"
wait "$reader_pid" 2>/dev/null || true
reader_pid=

# Another installer or uninstaller at work on the folder holds its setup
# lock: the next one says so and changes nothing.
status=0
flock "$folder/LumekaSetup.lock" "$installer" --headless "$folder" >/dev/null 2>"$scratch/busy.txt" || status=$?
[ "$status" -eq 8 ] && grep -q "another installer or uninstaller is at work" "$scratch/busy.txt" ||
  fail "installing beside another installer ended with $status: $(cat "$scratch/busy.txt")"
status=0
flock "$folder/LumekaSetup.lock" "$folder/uninstall.exe" --yes 2>/dev/null || status=$?
[ "$status" -eq 4 ] || fail "uninstalling beside another uninstaller ended with $status"
[ -s "$folder/TelvoReader.exe" ] || fail "an uninstaller beside another one removed the reader"
says_it_needs_a_display "$folder/uninstall.exe" 6 "uninstall.exe --yes"

# A reader started from a folder the system cannot name says why; it ends
# with its own status once TERM closes the message.
cp -a "$folder" "$scratch/Groß"
(cd "$scratch/Groß" && exec ./TelvoReader.exe) &
second_pid=$!
started+=("$second_pid")
waits_for_an_answer "$second_pid"
ends_on_term "$second_pid"
second_pid=
[ "$ended" -eq 2 ] || fail "the reader in a folder it cannot name ended with $ended"
# A message that its main window's making shows (the sound libraries'
# package is missing) closes on TERM too, and the reader ends.
mv "$scratch/Groß" "$scratch/incomplete"
rm "$scratch/incomplete/system/EXT_PAC01.dat"
(cd "$scratch/incomplete" && exec ./TelvoReader.exe) &
second_pid=$!
started+=("$second_pid")
waits_for_an_answer "$second_pid"
ends_on_term "$second_pid"
second_pid=
[ "$ended" -eq 0 ] || fail "the reader ended with $ended on TERM under its start-up message"
rm -rf "$scratch/incomplete"

# A folder that this user cannot write (another user's): the installer and
# the uninstaller say so and change nothing. Root writes every folder, so
# then they run as another user.
other_user=()
if [ "$(id -u)" -eq 0 ]; then other_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
chmod 755 "$scratch"
cp -a "$folder" "$scratch/read-only"
chmod -R a-w "$scratch/read-only"
mkdir -p "$scratch/other/tmp"
chmod -R 777 "$scratch/other"
as_other_user=(env -u XDG_RUNTIME_DIR HOME="$scratch/other" XDG_CONFIG_HOME="$scratch/other"
  XDG_DATA_HOME="$scratch/other" TMPDIR="$scratch/other/tmp" GOREADER_REGISTRY="$scratch/other/registry.ini"
  "${other_user[@]}")
status=0
"${as_other_user[@]}" "$installer" --headless "$scratch/read-only" >/dev/null 2>"$scratch/read-only.txt" || status=$?
[ "$status" -eq 4 ] && grep -q "cannot be written" "$scratch/read-only.txt" ||
  fail "installing into a folder that cannot be written ended with $status: $(cat "$scratch/read-only.txt")"
status=0
"${as_other_user[@]}" "$scratch/read-only/uninstall.exe" --yes 2>/dev/null || status=$?
[ "$status" -eq 5 ] || fail "uninstalling a folder that cannot be written ended with $status"
# The reader of such a folder runs, its lock kept in its runtime folder.
(cd "$scratch/read-only" && exec "${as_other_user[@]}" ./TelvoReader.exe >/dev/null 2>&1) &
second_pid=$!
started+=("$second_pid")
for _ in $(seq 600); do
  compgen -G "$scratch/other/tmp/goreader-*/windows/*.title" >/dev/null && break
  kill -0 "$second_pid" 2>/dev/null || fail "the reader of a folder that cannot be written ended at once"
  sleep 0.1
done
compgen -G "$scratch/other/tmp/goreader-*/windows/*.title" >/dev/null ||
  fail "the reader of a folder that cannot be written showed no window"
ends_on_term "$second_pid"
second_pid=
diff -r "$folder" "$scratch/read-only" >/dev/null || fail "a folder that cannot be written was changed"
chmod -R u+w "$scratch/read-only"
rm -rf "$scratch/read-only" "$scratch/other"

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

"$installer" --headless "$folder" >/dev/null 2>"$scratch/install-errors.txt" ||
  fail "re-installing failed: $(cat "$scratch/install-errors.txt")"
[ ! -L "$folder/books" ] && [ -s "$folder/books/gobook.zvk" ] && [ -s "$folder/system/MAIN" ] ||
  fail "the re-install did not make its own folders"
plant_links
# Without a display, and from the login whose runtime folder is another
# user's, the uninstaller removes the installation.
without_display env XDG_RUNTIME_DIR="$foreign" TMPDIR="$scratch/tmp" "$folder/uninstall.exe" --yes \
  2>"$scratch/removed.txt" || fail "the uninstaller failed: $(cat "$scratch/removed.txt")"
[ ! -e "$folder" ] || fail "left behind: $(find "$folder")"
outside_is_whole "the uninstaller"
[ ! -e "$desktop_entry" ] || fail "the desktop entry was left"
! grep -qi wvnreg "$GOREADER_REGISTRY" 2>/dev/null || fail "the install record was left"

# A folder whose GBK name holds the byte 0x5C ("\") as the second byte of
# some characters (俓 is 81 5C, 僜 83 5C), with ";" and a blank: the
# installation and its entry name it whole, and the uninstaller removes it
# with the levels that the install made.
gbk_folder="$scratch/俓僜;表 x/Lumeka"
"$installer" --headless "$gbk_folder" >/dev/null 2>"$scratch/install-errors.txt" ||
  fail "installing into $gbk_folder failed: $(cat "$scratch/install-errors.txt")"
grep -qxF "Exec=\"$gbk_folder/TelvoReader.exe\"" "$desktop_entry" ||
  fail "the desktop entry does not start the reader of $gbk_folder: $(cat "$desktop_entry")"
[ -s "$gbk_folder/system/MAIN" ] && [ -s "$gbk_folder/books/gobook.zvk" ] || fail "$gbk_folder was not installed whole"
unpack_uninstaller "$gbk_folder"
"$gbk_folder/uninstall.exe" --yes 2>"$scratch/removed.txt" ||
  fail "uninstalling $gbk_folder failed: $(cat "$scratch/removed.txt")"
[ ! -e "$scratch/俓僜;表 x" ] || fail "left of $gbk_folder: $(find "$scratch/俓僜;表 x")"
[ ! -e "$desktop_entry" ] || fail "the desktop entry of $gbk_folder was left"

echo "installed into and removed from $folder"
