#!/usr/bin/env bash
# Debian's Ardour GUI, under an Xvfb of the test's own, opens the plug-in's window when it loads a session
# that remembers the window open; the window shows the grid; a click on a cell and a save leave that step on
# in the saved state. The click gives the window the keyboard focus: the arrows and Return reach the editor,
# Return and Escape a name being typed, and Space, which the editor does not take, Ardour's transport.
# With a window manager (Debian's openbox) the host's toplevel has the focus until the window takes it.
# Usage: EditorWindow.sh <Clatterpine.vst3 folder> <EditorProbe program> [openbox]
set -euo pipefail
bundle=$1
probe=$2
manager=${3:-}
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
if [ "$manager" = openbox ]; then
  openbox --sm-disable > "$work/openbox.log" 2>&1 &
  pids+=($!)
  managed() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null)" == *"window id"* ]]; }
  for _ in $(seq 50); do managed && break; sleep 0.1; done
  managed || fail "openbox did not start"
elif [ -n "$manager" ]; then
  fail "no such window manager here: $manager"
fi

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

# A user's click: the button is held longer than the server's clock takes to tick.
click() { xdotool mousemove --window "$view" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; }
double_click() { xdotool mousemove --window "$view" "$1" "$2" mousedown 1 sleep 0.05 mouseup 1 sleep 0.1 mousedown 1 sleep 0.05 mouseup 1; }
# Keys through XTEST go where the X focus is, as typed keys do; a pause lets the window's next frame see
# a text field that a key ended.
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.3; done; }

# The focus elsewhere first, so that under openbox the click is also the one that focuses the toplevel.
xdotool windowfocus --sync "$main"
click "$cx" "$cy"
focus=""
for _ in $(seq 50); do
  focus=$(xdotool getwindowfocus -f)
  [ "$focus" = "$view" ] && break
  sleep 0.1
done
[ "$focus" = "$view" ] || fail "the window did not take the keyboard focus: $focus has it"
echo "the click gave the window the keyboard focus"
lit=$cell
for _ in $(seq 50); do
  lit=$(pixel "$cx" "$cy")
  [ "$lit" != "$cell" ] && break
  sleep 0.2
done
[ "$lit" != "$cell" ] || fail "the clicked cell still shows $cell"
echo "the clicked cell shows $lit"

# Right moves the cursor to the next step and Return turns it on. Typing into the name of the lane
# (Kick): Return keeps an "s", Escape drops an "x"; then Right and Return act on the grid again.
keys Right Return
read -r nx ny <<< "$("$probe" name 0)"
double_click "$nx" "$ny"
keys s Return
double_click "$nx" "$ny"
keys x Escape Right Return
# Space starts Ardour's transport; its playhead, saved with the session, shows that it moved.
keys space
sleep 1
keys space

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
for step in 1 2; do
  read -r saved zoom <<< "$("$probe" step "$work/state.bin" 0 "$step")"
  [ "$saved" = on ] || fail "step $step is $saved: Right and Return did not reach the editor"
done
name=$("$probe" name "$work/state.bin" 0)
[ "$name" = Kicks ] || fail "the lane is named '$name', not 'Kicks'"
echo "the keys moved the cursor and set two steps; the lane is named $name"
playhead=""
for _ in $(seq 25); do
  playhead=$(grep -oE ' playhead="[0-9]+"' "$session/instant.xml" 2> /dev/null | grep -oE '[0-9]+' || true)
  [ "${playhead:-0}" -gt 0 ] && break
  sleep 0.2
done
[ "${playhead:-0}" -gt 0 ] || fail "Ardour's playhead is at '${playhead}': Space did not start the transport"
echo "Space started Ardour's transport: the playhead stopped at $playhead"

xdotool key --window "$main" ctrl+q
for _ in $(seq 100); do kill -0 "$ardour" 2> /dev/null || break; sleep 0.2; done
kill -0 "$ardour" 2> /dev/null && fail "Ardour did not quit"
echo "Ardour quit"
