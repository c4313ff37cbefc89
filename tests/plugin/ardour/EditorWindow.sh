#!/usr/bin/env bash
# Debian's Ardour GUI, under an Xvfb of the test's own, opens the plug-in's window when it loads a session
# that remembers the window open; the window shows the grid; a click on a cell and a save leave that step on
# in the saved state.
# Usage: EditorWindow.sh <Clatterpine.vst3 folder> <EditorProbe program>
set -euo pipefail
bundle=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/Prepare.sh"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; tail -20 "$work/ardour.log" 2> /dev/null || true; exit 1; }

# A display of the test's own: Xvfb takes a free number and writes it to descriptor 3.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

cp "$here/GuiConfig.xml" "$HOME/.config/ardour7/config"
touch "$HOME/.config/ardour7/.a7" # no first-run wizard
session=$work/session
timeout 120 ardour7-lua "$here/StateSave.lua" "$session" > "$work/save.log" 2>&1 || { cat "$work/save.log"; fail "no session"; }
python3 "$here/OpenOnLoad.py" "$session/state.ardour" Clatterpine
rm -f "$session"/*.pending # a crash-recovery question would stop the GUI

ardour -n -a "$session/state.ardour" > "$work/ardour.log" 2>&1 &
ardour=$!
pids+=($ardour)
timeout 90 xdotool search --sync --name '^Drums: Clatterpine ' > /dev/null || fail "the plug-in's window did not open"
view=$(timeout 30 xdotool search --sync --name '^Clatterpine$' | head -1)
main=$(timeout 30 xdotool search --sync --name '^state - Ardour' | head -1)
eval "$(xdotool getwindowgeometry --shell "$view")"
[ "$WIDTH" = 985 ] && [ "$HEIGHT" = 494 ] || fail "the window is ${WIDTH}x$HEIGHT, not 985x494"

read -r cx cy <<< "$("$probe" cell 0 0)"
pixel() { xwd -id "$view" -silent > "$work/shot.xwd" && python3 "$here/Xwd.py" "$work/shot.xwd" probe "$@"; }
background=15171c
shown=""
for _ in $(seq 50); do
  shown=$(pixel 2 2 "$cx" "$cy" | tr '\n' ' ')
  [ "${shown%% *}" = "$background" ] && [ "${shown#* }" != "$background " ] && break
  sleep 0.2
done
read -r corner cell <<< "$shown"
[ "$corner" = "$background" ] || fail "the window's corner is $corner, not the background"
[ "$cell" != "$background" ] || fail "no grid cell at $cx,$cy"
echo "window ${WIDTH}x$HEIGHT: background $corner, empty cell $cell"

xdotool mousemove --window "$view" "$cx" "$cy" click 1
lit=$cell
for _ in $(seq 50); do
  lit=$(pixel "$cx" "$cy")
  [ "$lit" != "$cell" ] && break
  sleep 0.2
done
[ "$lit" != "$cell" ] || fail "the clicked cell still shows $cell"
echo "the clicked cell shows $lit"

# The zoom corner: Ardour follows the window's new size.
xdotool mousemove --window "$view" $((WIDTH - 7)) $((HEIGHT - 7)) mousedown 1
for step in 1 2 3 4; do
  sleep 0.2
  xdotool mousemove --window "$view" $((WIDTH - 7 + 50 * step)) $((HEIGHT - 7 + 25 * step))
done
sleep 0.3
xdotool mouseup 1
grown=""
for _ in $(seq 25); do
  eval "$(xdotool getwindowgeometry --shell "$view")"
  [ "$WIDTH" -gt 985 ] && grown=yes && break
  sleep 0.2
done
[ -n "$grown" ] || fail "the zoom corner left the window at ${WIDTH}x$HEIGHT"
echo "the zoom corner made the window ${WIDTH}x$HEIGHT"

xdotool key --window "$main" ctrl+s
for _ in $(seq 50); do
  python3 "$here/SessionState.py" get "$session/state.ardour" Clatterpine > "$work/state.bin" 2> /dev/null \
    && read -r saved zoom <<< "$("$probe" step "$work/state.bin" 0 0 2> /dev/null)" && [ "$saved" = on ] && break
  sleep 0.2
done
read -r saved zoom <<< "$("$probe" step "$work/state.bin" 0 0)"
[ "$saved" = on ] || fail "the saved state does not have the clicked step on"
[ "$zoom" -gt 100 ] || fail "the saved state has the zoom $zoom"
echo "the saved state has the step on, at zoom $zoom per cent"

xdotool key --window "$main" ctrl+q
for _ in $(seq 100); do kill -0 "$ardour" 2> /dev/null || break; sleep 0.2; done
kill -0 "$ardour" 2> /dev/null && fail "Ardour did not quit"
echo "Ardour quit"
