# What the scripts that run the installer, the reader and the uninstaller
# as processes share: a scratch world (home, menu, registry and runtime
# folders of its own; a script that wants a desktop folder in the home
# makes it), removed at the end with every process that a script started
# and named in `started`, and the ways they watch a program. Sourced; the
# script sets -euo pipefail.

scratch=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  chmod -R u+w "$scratch" 2>/dev/null || true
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

# Runs a program with no graphical display named.
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

# Waits until the program waits in its event loop, as under a message box
# that nobody answers.
waits_for_an_answer() { # PID
  local polls=0
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || fail "the program $1 ended before it showed its message"
    case "$(cat "/proc/$1/wchan" 2>/dev/null)" in
    *poll*) polls=$((polls + 1)) ;;
    *) polls=0 ;;
    esac
    [ "$polls" -lt 3 ] || return 0
    sleep 0.1
  done
  fail "the program $1 never waited"
}

# Ends the program with TERM; its exit status goes to `ended`.
ends_on_term() { # PID
  kill -TERM "$1"
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null || fail "the program $1 did not end on TERM"
  ended=0
  wait "$1" || ended=$?
}

# The uninstaller in the install folder, unpacked as the reader's first
# start unpacks it.
unpack_uninstaller() { # FOLDER
  "$zvk" extract "$1/system/EXT_UNI01.dat" -o "$1" >/dev/null
  chmod +x "$1/uninstall.exe"
}
