#!/usr/bin/env bash
# The reader on small screens, on a desktop with a window manager: a book
# opened from the command line whose page asks for a window of 960 x 640
# (FIXWINDOW), on screens of 640 x 480 and 800 x 600, leaves the window's
# frame, its title bar and close button with it, inside the screen, when
# the desktop frames the window after the reader placed it, and when the
# page asks again where the window then stands.
#   small_screens.sh READER DEMO_FOLDER ZVK SCRAMBLE
set -euo pipefail
reader=$1
demo=$2
zvk=$3
scramble=$4
for tool in Xvfb openbox xwininfo xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A book whose page asks for the window size and links to itself, so that
# the size is asked for again once the window stands; the title finds the
# window.
title=small-screen-page
mkdir -p "$scratch/book"
printf '<TITLE>%s</TITLE><FIXWINDOW 960 640><A HREF="FILE://index.txt">AGAIN AGAIN AGAIN</A>' "$title" \
  >"$scratch/book/index.txt"
"$zvk" pack "$scratch/book" -o "$scratch/wide.zvk" >/dev/null

# A value of the window's description by xwininfo: X, Y (its client area's
# place on the screen), Width or Height.
value() {
  case $1 in
    X) awk '/Absolute upper-left X:/ {print $4}' <<<"$2" ;;
    Y) awk '/Absolute upper-left Y:/ {print $4}' <<<"$2" ;;
    *) awk -v key="  $1:" 'index($0, key) == 1 {print $2}' <<<"$2" ;;
  esac
}

# Waits until the window titled $title is nearly as wide as the screen ($1)
# and framed, and keeps its place: the same place and size read twenty
# times in a row. Sets `id` and `client` (its description).
settle() {
  local place="" last="" same=0
  for _ in $(seq 600); do
    id=$(xwininfo -root -tree 2>/dev/null | grep "\"$title\"" | head -1 | awk '{print $1}' || true)
    if [ -n "$id" ]; then
      client=$(xwininfo -id "$id" 2>/dev/null || true)
      place=$(grep -E "Absolute|Width:|Height:" <<<"$client" | tr -s ' ' | tr '\n' ' ')
      local shown
      shown=$(value Width "$client")
      if [ -n "$shown" ] && [ "$shown" -ge $(($1 - 40)) ] && xprop -id "$id" _NET_FRAME_EXTENTS | grep -q "="; then
        if [ "$place" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$place
        [ "$same" -ge 20 ] && return 0
      fi
    fi
    sleep 0.1
  done
  fail "the window titled $title never settled on a screen $1 wide: $(cat "$run/reader.log")"
}

# Runs the reader on a screen of $1 x $2 and sets `frame` to the frame's
# left, top, right and bottom once the page's size has been applied.
frame_on_screen() {
  local width=$1 height=$2 display=""
  local run="$scratch/$width"
  mkdir -p "$run/home" "$run/runtime"
  chmod 700 "$run/runtime"
  cp -r "$demo" "$run/install"
  mkdir -p "$run/install/books"
  cp "$scratch/wide.zvk" "$run/install/books/wide.zvk"
  # The server takes a display number that no other uses and says which.
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$run/display" >"$run/xvfb.log" 2>&1 &
  local server=$!
  pids+=("$server")
  # The file comes when the background job opens it, which may be later;
  # on a machine busy with other tests the server may take a while, so the
  # wait ends when it says its display or when it has ended.
  for _ in $(seq 1200); do
    display=$(cat "$run/display" 2>/dev/null || true)
    [ -n "$display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$display" ] || fail "the virtual screen did not start: $(cat "$run/xvfb.log")"
  export DISPLAY=:$display
  HOME=$run/home XDG_RUNTIME_DIR=$run/runtime GOREADER_EXEDIR=$run/install QT_QPA_PLATFORM=xcb \
    "$reader" "$("$scramble" "LOCALOPEN $run/install/books\\wide.zvk")" >"$run/reader.log" 2>&1 &
  pids+=($!)
  # The window manager comes up after the reader's window, as it may when a
  # session starts: the reader places its window before the desktop frames
  # it, and must place it again once framed.
  for _ in $(seq 600); do
    xwininfo -root -tree 2>/dev/null | grep -q '("TelvoReader.exe" "TelvoReader.exe")' && break
    sleep 0.1
  done
  openbox >"$run/openbox.log" 2>&1 &
  pids+=($!)
  # The window shows the page, then takes the page's size, cut to the
  # screen; the link shows the page again, which asks for the size again
  # where the window now stands.
  settle "$width"
  xdotool mousemove "$(($(value X "$client") + 30))" "$(($(value Y "$client") + 14))" click 1
  sleep 1
  settle "$width"
  local x y w h left right top bottom
  x=$(value X "$client")
  y=$(value Y "$client")
  w=$(value Width "$client")
  h=$(value Height "$client")
  [ "$w" -ge $((width - 40)) ] || fail "on ${width}x${height} the page's size was never applied (width $w)"
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= *//')"
  frame="$((x - left)) $((y - top)) $((x + w + right)) $((y + h + bottom))"
}

for screen in 640x480 800x600; do
  width=${screen%x*}
  height=${screen#*x}
  frame_on_screen "$width" "$height"
  read -r left top right bottom <<<"$frame"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$width" ] && [ "$bottom" -le "$height" ] ||
    fail "on ${screen} the window's frame lies at $left,$top to $right,$bottom, not inside the screen"
done
echo "the frame stays on small screens"
