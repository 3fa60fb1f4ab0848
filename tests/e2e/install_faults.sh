#!/usr/bin/env bash
# The installer, the reader and the uninstaller as real processes on a
# machine that differs from a fresh one: backups a person keeps beside our
# files, a folder the person already uses, a folder mounted inside the
# installation, something planted where a lock goes, no HOME, an install
# record that cannot be written or that is a link, other installers at
# work at the same time, the window uninstaller's last message, and a disk
# that fills up during a new install. What
# needs root (mounts, another user) runs only as root, in a mount namespace
# of its own, and what needs a display server (Xvfb, xdotool) only where
# one is installed; each is skipped with its reason otherwise.
#   install_faults.sh INSTALLER ZVK
set -euo pipefail
installer=$1
zvk=$2
source "$(dirname "$0")/setup_world.sh"
chmod 755 "$scratch"
mkdir "$HOME/Desktop"

install_into() { # FOLDER
  "$installer" --headless "$1" >/dev/null 2>"$scratch/install-errors.txt" ||
    fail "installing into $1 failed: $(cat "$scratch/install-errors.txt")"
}

# Runs the installer and expects it to end with STATUS, saying TEXT.
install_refused() { # FOLDER STATUS TEXT
  local status=0
  "$installer" --headless "$1" >/dev/null 2>"$scratch/refused.txt" || status=$?
  [ "$status" -eq "$2" ] && grep -qF -- "$3" "$scratch/refused.txt" ||
    fail "installing into $1 ended with $status: $(cat "$scratch/refused.txt")"
}

# Every path below the folder with its type and content, to compare.
listing() { # FOLDER
  (cd "$1" && find . -printf '%p %y\n' | sort && find . -type f -exec md5sum {} + | sort)
}

# The id of a process that has ended.
ended_pid() {
  sh -c 'exit 0' &
  local pid=$!
  wait "$pid"
  echo "$pid"
}

is_root() { [ "$(id -u)" -eq 0 ]; }
# Runs the text as a bash script in a mount namespace of its own, where the
# mounts it makes stay.
in_own_mounts() { unshare -m --propagation private bash -euo pipefail -c "$1"; }
can_mount() { is_root && unshare -m --propagation private true 2>/dev/null; }

# 1. Backups that a person keeps beside our files, and beside the install
# record, stay through a re-install; only the scratch files of writers that
# have ended go, and neither the scratch file of another writer at work nor
# the payload copy of another installer at work.
folder=$scratch/Lumeka
install_into "$folder"
backups=(system/tryShell.shl.backup books/gobook.zvk.backup TelvoReader.exe.old001 TelvoReader.exe.Ab12Cd
  data/indexFile.idx.backup)
for file in "${backups[@]}"; do echo mine >"$folder/$file"; done
echo mine >"$GOREADER_REGISTRY.backup"
dead=$(ended_pid)
killed=("$folder/TelvoReader.exe.goreader-scratch-$dead-Ab12Cd" "$folder/system/MAIN.goreader-scratch-$dead-q1W2e3"
  "$GOREADER_REGISTRY.goreader-scratch-$dead-Ab12Cd" "$desktop_entry.goreader-scratch-$dead-Ab12Cd")
for file in "${killed[@]}"; do head -c 1000 /dev/zero >"$file"; done
sleep 600 &
live=$!
started+=("$live")
at_work=("$GOREADER_REGISTRY.goreader-scratch-$live-Zz99zz" "$folder/update.exe.goreader-scratch-$live-Zz99zz")
for file in "${at_work[@]}"; do echo writing >"$file"; done
# A writer of another process-id space: its id names no process here, its
# lock tells.
locked=$GOREADER_REGISTRY.goreader-scratch-$dead-Qq11qq
echo writing >"$locked"
flock --no-fork "$locked" sleep 600 &
started+=("$!")
temp=$scratch/tmp
mkdir -p "$temp/goreader-setup-$dead-Ab12Cd" "$temp/goreader-setup-$live-Mm00mm" "$temp/goreader-setup-Ab12Cd"
for _ in $(seq 100); do flock -n "$locked" true || break; sleep 0.1; done
TMPDIR=$temp install_into "$folder"
for file in "${backups[@]}"; do [ "$(cat "$folder/$file")" = mine ] || fail "the re-install removed $file"; done
[ "$(cat "$GOREADER_REGISTRY.backup")" = mine ] || fail "the re-install removed the record's backup"
for file in "${killed[@]}"; do [ ! -e "$file" ] || fail "the re-install kept a killed writer's $file"; done
for file in "${at_work[@]}" "$locked"; do [ -e "$file" ] || fail "the re-install removed $file of a writer at work"; done
[ "$(ls "$temp" | tr '\n' ' ')" = "goreader-setup-$live-Mm00mm goreader-setup-Ab12Cd " ] ||
  fail "the payload copies left: $(ls "$temp")"

# Two installers into two folders at once, round after round: each whole,
# with its record saved (the last one's) and the desktop entry made.
for round in $(seq 3); do
  pids=()
  for side in a b; do
    "$installer" --headless "$scratch/two-$side" >/dev/null 2>"$scratch/two-$side.txt" &
    pids+=("$!")
  done
  for i in 0 1; do wait "${pids[$i]}" || fail "round $round: an installer of two failed: $(cat "$scratch"/two-*.txt)"; done
  grep -qE "filename=$scratch/two-[ab]/TelvoReader.exe" "$GOREADER_REGISTRY" || fail "round $round: no record"
  [ -s "$desktop_entry" ] || fail "round $round: no desktop entry"
  rm -rf "$scratch/two-a" "$scratch/two-b"
done

# 2. A folder that the person already uses, holding no installation: the
# headless installer refuses it with the reason and writes nothing.
documents=$scratch/Documents
mkdir -p "$documents/data" "$documents/download" "$documents/system"
echo thesis >"$documents/data/thesis.txt"
echo photo >"$documents/download/photo.jpg"
echo notes >"$documents/system/notes.cfg"
before=$(listing "$documents")
install_refused "$documents" 4 "holds files of its own and no installation"
[ "$(listing "$documents")" = "$before" ] || fail "a refused folder in use was changed"
# An empty folder that the person had stays after the uninstall, empty; a
# folder that the install made goes, with the levels above it that the
# install made.
for case in "had yes" "made no" "levels/made/above no"; do
  read -r name stood <<<"$case"
  [ "$stood" = no ] || mkdir "$scratch/$name"
  install_into "$scratch/$name"
  unpack_uninstaller "$scratch/$name"
  "$scratch/$name/uninstall.exe" --yes 2>/dev/null || fail "uninstalling from the $name folder failed"
  left=$(ls -A "$scratch/$name" 2>/dev/null | tr '\n' ' ' || true)
  if [ "$stood" = yes ]; then
    [ -d "$scratch/$name" ] && [ -z "$left" ] || fail "the uninstall did not leave the empty folder the person had: $left"
  else
    [ ! -e "$scratch/${name%%/*}" ] || fail "the uninstall left of the $name folder: $(cd "$scratch" && find "${name%%/*}")"
  fi
done

# An uninstaller killed after its list went and before its own file: run
# again, it finds nothing but itself and goes, and the folder that the
# person had stays.
had=$scratch/had-again
mkdir "$had"
install_into "$had"
unpack_uninstaller "$had"
cp "$had/uninstall.exe" "$scratch/uninstall-copy"
"$had/uninstall.exe" --yes 2>/dev/null || fail "uninstalling from the folder the person had failed"
mv "$scratch/uninstall-copy" "$had/uninstall.exe"
status=0
"$had/uninstall.exe" --yes 2>/dev/null || status=$?
[ "$status" -eq 2 ] && [ -d "$had" ] && [ -z "$(ls -A "$had")" ] ||
  fail "the uninstaller run again ended with $status and left of the folder the person had: $(ls -A "$had" 2>&1)"

# A file of the installation that cannot be removed (as root, marked
# immutable; otherwise in a folder without the right to write): the
# uninstaller names it and fails, and keeps the reader, itself and the
# entries, so that a second run, once the file can go, finishes.
stuck=$scratch/stuck
install_into "$stuck"
unpack_uninstaller "$stuck"
if is_root; then
  pin() { chattr "$1" "$stuck/system/help.zvk"; }
else
  pin() { if [ "$1" = +i ]; then chmod a-w "$stuck/system"; else chmod u+w "$stuck/system"; fi; }
fi
if pin +i 2>/dev/null; then
  status=0
  "$stuck/uninstall.exe" --yes 2>"$scratch/stuck.txt" || status=$?
  pin -i
  [ "$status" -eq 8 ] && grep -qxF "system/help.zvk" "$scratch/stuck.txt" ||
    fail "the uninstaller that could not remove a file ended with $status: $(cat "$scratch/stuck.txt")"
  [ -e "$stuck/TelvoReader.exe" ] && [ -e "$stuck/uninstall.exe" ] && grep -qF "$stuck/" "$desktop_entry" ||
    fail "the uninstaller that could not remove a file left only $(ls -A "$stuck" | tr '\n' ' ')"
  "$stuck/uninstall.exe" --yes 2>/dev/null || fail "the second uninstall did not finish"
  [ ! -e "$stuck" ] || fail "the second uninstall left $(cd "$stuck" && find . | tr '\n' ' ')"
else
  echo "SKIPPED (needs chattr on this file system): a file that cannot be removed"
fi

# 4. Something other than a file where a lock goes: every program refuses
# to work on the folder and says why; the reader does not start.
planted=$scratch/planted
install_into "$planted"
unpack_uninstaller "$planted"
mkdir "$planted/Lumeka2006.lock"
before=$(listing "$planted")
(cd "$planted" && exec ./TelvoReader.exe) &
reader=$!
started+=("$reader")
waits_for_an_answer "$reader"
! compgen -G "$XDG_RUNTIME_DIR/goreader/windows/*.title" >/dev/null || fail "the reader started beside a planted lock"
ends_on_term "$reader"
status=0
"$planted/uninstall.exe" --yes 2>"$scratch/planted.txt" || status=$?
[ "$status" -eq 7 ] && grep -qF "Lumeka2006.lock" "$scratch/planted.txt" ||
  fail "the uninstaller beside a planted lock ended with $status: $(cat "$scratch/planted.txt")"
install_refused "$planted" 10 "Lumeka2006.lock"
rmdir "$planted/Lumeka2006.lock"
mkfifo "$planted/LumekaSetup.lock"
status=0
"$planted/uninstall.exe" --yes 2>"$scratch/planted.txt" || status=$?
[ "$status" -eq 7 ] && grep -qF "LumekaSetup.lock" "$scratch/planted.txt" ||
  fail "the uninstaller beside a planted pipe ended with $status: $(cat "$scratch/planted.txt")"
rm "$planted/LumekaSetup.lock"
mkdir "$planted/Lumeka2006.lock"
[ "$(listing "$planted")" = "$before" ] || fail "a planted lock let something change"

# 9. An install record that is a link of the user's own to a file of the
# user's own is written through, and the link stays.
mkdir -p "$scratch/dotfiles" "$scratch/linked"
printf '[SOFTWARE\\other]\nx=1\n' >"$scratch/dotfiles/registry.ini"
ln -s "$scratch/dotfiles/registry.ini" "$scratch/linked/registry.ini"
linked=$scratch/linked-install
GOREADER_REGISTRY=$scratch/linked/registry.ini install_into "$linked"
[ -L "$scratch/linked/registry.ini" ] && grep -qF "filename=$linked/TelvoReader.exe" "$scratch/dotfiles/registry.ini" ||
  fail "the record was not written through its link: $(ls -l "$scratch/linked")"
unpack_uninstaller "$linked"
GOREADER_REGISTRY=$scratch/linked/registry.ini "$linked/uninstall.exe" --yes 2>/dev/null ||
  fail "uninstalling with a linked record failed"
[ -L "$scratch/linked/registry.ini" ] && [ "$(cat "$scratch/dotfiles/registry.ini")" = "$(printf '[SOFTWARE\\other]\nx=1')" ] ||
  fail "the uninstall did not keep the link and the other key: $(cat "$scratch/dotfiles/registry.ini")"

# 9. The window uninstaller, answered yes on a display of its own: its own
# file and the locks are gone by the time it says that it is done, so that
# a TERM at that message leaves nothing of the installation.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$scratch/display.txt" 2>/dev/null &
  started+=("$!")
  for _ in $(seq 100); do [ -s "$scratch/display.txt" ] && break; sleep 0.1; done
  [ -s "$scratch/display.txt" ] || fail "Xvfb gave no display"
  display=:$(cat "$scratch/display.txt")
  windowed=$scratch/windowed
  install_into "$windowed"
  unpack_uninstaller "$windowed"
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$display" "$windowed/uninstall.exe" 2>/dev/null &
  uninstaller=$!
  started+=("$uninstaller")
  waits_for_an_answer "$uninstaller"
  window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$uninstaller" | head -1) ||
    fail "the window uninstaller showed no window"
  # Its yes button, pressed as a hand does: the pointer comes over it, then
  # presses and lets go; pressed again while nothing happens. The reader
  # goes last of the installation, just before the uninstaller's own file
  # and the locks.
  for _ in $(seq 10); do
    DISPLAY=$display xdotool mousemove 0 0 sleep 0.2 mousemove --window "$window" 129 153 sleep 0.3 \
      mousedown 1 sleep 0.2 mouseup 1
    for _ in $(seq 50); do [ -e "$windowed/TelvoReader.exe" ] || break 2; sleep 0.1; done
  done
  [ ! -e "$windowed/TelvoReader.exe" ] || fail "yes did not remove the installation"
  waits_for_an_answer "$uninstaller"
  [ ! -e "$windowed" ] || fail "the uninstaller said that it was done while $(ls -A "$windowed" | tr '\n' ' ')stood"
  ends_on_term "$uninstaller"
  [ ! -e "$windowed" ] && ! grep -qsF "$windowed" "$desktop_entry" || fail "a TERM at the last message left some"
else
  echo "SKIPPED (needs Xvfb and xdotool): the window uninstaller"
fi

if ! can_mount; then
  echo "SKIPPED (needs root and mount namespaces): mount points, no HOME, a read-only record, another user"
  echo "installs kept what people and other programs had"
  exit 0
fi

# 3. A folder mounted inside the installation (a bind mount of the same
# file system keeps the device), and a file mounted over one of its
# files: the uninstaller leaves them with all they hold and names them.
mounted=$scratch/mounted
install_into "$mounted"
unpack_uninstaller "$mounted"
mkdir -p "$scratch/other-fs/deep" "$mounted/download"
echo theirs >"$scratch/other-fs/deep/thesis.txt"
echo theirs >"$scratch/other-file"
echo ours >"$mounted/data/bound.txt"
before=$(listing "$scratch/other-fs")
in_own_mounts "
  mount --bind '$scratch/other-fs' '$mounted/download'
  mount --bind '$scratch/other-file' '$mounted/data/bound.txt'
  status=0
  '$mounted/uninstall.exe' --yes 2>'$scratch/mounts.txt' || status=\$?
  [ \"\$status\" -eq 0 ] || { echo \"the uninstaller ended with \$status\" >&2; exit 1; }
  (cd '$mounted' && find . | sort | tr '\n' ' ') >'$scratch/mounts-left.txt'
"
[ "$(listing "$scratch/other-fs")" = "$before" ] && [ "$(cat "$scratch/other-file")" = theirs ] ||
  fail "the uninstaller removed what a mount held"
grep -qxF "$mounted/download" "$scratch/mounts.txt" && grep -qxF "$mounted/data/bound.txt" "$scratch/mounts.txt" ||
  fail "the uninstaller did not name the mounts it left: $(cat "$scratch/mounts.txt")"
[ "$(cat "$scratch/mounts-left.txt")" = ". ./data ./data/bound.txt ./download ./download/deep ./download/deep/thesis.txt " ] ||
  fail "the uninstaller left: $(cat "$scratch/mounts-left.txt")"

# 5. No HOME: the home folder comes from the password database (root's,
# here a scratch folder mounted over it). The installer writes the desktop
# entry and the record there and refuses that folder itself; the
# uninstaller finds the entry again.
root_home=$(getent passwd 0 | cut -d: -f6)
mkdir -p "$scratch/root-home/Desktop"
no_home=(env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u GOREADER_REGISTRY)
in_own_mounts "
  mount --bind '$scratch/root-home' '$root_home'
  status=0
  ${no_home[*]} '$installer' --headless '$root_home' 2>'$scratch/home.txt' || status=\$?
  [ \"\$status\" -eq 4 ] || { echo \"installing into the home folder ended with \$status\" >&2; exit 1; }
  ${no_home[*]} '$installer' --headless '$scratch/no-home' >/dev/null
  ls -A '$root_home/Desktop' >'$scratch/home-desktop.txt'
  grep -qF 'filename=$scratch/no-home/TelvoReader.exe' '$root_home/.config/goreader/registry.ini'
  '$zvk' extract '$scratch/no-home/system/EXT_UNI01.dat' -o '$scratch/no-home' >/dev/null
  chmod +x '$scratch/no-home/uninstall.exe'
  ${no_home[*]} '$scratch/no-home/uninstall.exe' --yes 2>/dev/null
  [ -z \"\$(ls -A '$root_home/Desktop')\" ]
" || fail "without HOME: $(cat "$scratch/home.txt" 2>/dev/null)"
[ "$(cat "$scratch/home-desktop.txt")" = 墨舟阅读器.desktop ] ||
  fail "without HOME the desktop entry went elsewhere: $(cat "$scratch/home-desktop.txt")"
[ -z "$(ls -A "$scratch/root-home" | grep -vxE '\.config|Desktop' || true)" ] || fail "left in the home: $(ls -A "$scratch/root-home")"

# Another user without HOME, whose home folder in the password database
# cannot be written: the installer says so before it writes anything.
mkdir -p "$scratch/other/tmp"
chmod -R 777 "$scratch/other"
status=0
env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u GOREADER_REGISTRY -u XDG_RUNTIME_DIR TMPDIR="$scratch/other/tmp" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$installer" --headless "$scratch/other/Lumeka" \
  >/dev/null 2>"$scratch/nobody.txt" || status=$?
[ "$status" -eq 5 ] && grep -qF "no home folder that can be written" "$scratch/nobody.txt" ||
  fail "another user without a home folder: $status: $(cat "$scratch/nobody.txt")"
[ ! -e "$scratch/other/Lumeka" ] || fail "an install without a home folder left $(ls -A "$scratch/other/Lumeka")"

# 6. An install record on a read-only mount: the installer says so before
# it writes anything.
mkdir -p "$scratch/read-only-config"
in_own_mounts "
  mount --bind '$scratch/read-only-config' '$scratch/read-only-config'
  mount -o remount,bind,ro '$scratch/read-only-config'
  status=0
  GOREADER_REGISTRY='$scratch/read-only-config/registry.ini' '$installer' --headless '$scratch/unrecorded' \
    >/dev/null 2>'$scratch/read-only.txt' || status=\$?
  echo \$status >'$scratch/read-only.status'
"
[ "$(cat "$scratch/read-only.status")" -eq 5 ] && grep -qF "install record file cannot be written" "$scratch/read-only.txt" ||
  fail "a read-only record ended with $(cat "$scratch/read-only.status"): $(cat "$scratch/read-only.txt")"
[ ! -e "$scratch/unrecorded" ] || fail "an install with a read-only record left $(ls -A "$scratch/unrecorded")"
! grep -qsF unrecorded "$desktop_entry" || fail "an install with a read-only record wrote the desktop entry"

# 7. A disk that fills up near the end of a new install (a file system a
# little smaller than an installation): the installer says that the files
# could not be written and takes back all it wrote, the folders it made
# too, and what the person had there stays.
measured=$scratch/measured
install_into "$measured"
size_kb=$(du -sk "$measured" | cut -f1)
mkdir -p "$scratch/small-disk"
in_own_mounts "
  mount -t tmpfs -o size=$((size_kb - 1024))k none '$scratch/small-disk'
  mkdir -p '$scratch/small-disk/stood/data'
  echo mine >'$scratch/small-disk/stood/data/notes.txt'
  status=0
  '$installer' --headless '$scratch/small-disk/made/Lumeka' >/dev/null 2>'$scratch/small-disk.txt' || status=\$?
  [ \"\$status\" -eq 5 ] || { echo \"the installer on a small disk ended with \$status\" >&2; exit 1; }
  (cd '$scratch/small-disk' && find . | sort | tr '\n' ' ') >'$scratch/small-disk-left.txt'
" || fail "a new install on a full disk: $(cat "$scratch/small-disk.txt")"
grep -qF "the files could not be written" "$scratch/small-disk.txt" || fail "on a full disk: $(cat "$scratch/small-disk.txt")"
[ "$(cat "$scratch/small-disk-left.txt")" = ". ./stood ./stood/data ./stood/data/notes.txt " ] ||
  fail "a failed new install left: $(cat "$scratch/small-disk-left.txt")"
! grep -qsF small-disk "$desktop_entry" "$GOREADER_REGISTRY" || fail "a failed new install wrote its record or entry"

echo "installs kept what people and other programs had"
