#!/usr/bin/env bash
# A state of the test's own written into a saved Ardour session comes back byte for byte after the
# session is reopened in a fresh process and saved again, and the reopened plug-in plays its pattern.
# Ardour sets every parameter again from the session's ports after the state, so the ports carry
# the state's own values; parameter values alone would prove nothing.
# Usage: StateRoundTrip.sh <Clatterpine.vst3 folder> <StateChunkWriter program>
set -euo pipefail
bundle=$1
writer=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/Prepare.sh"
session=$work/session

timeout 120 ardour7-lua "$here/StateSave.lua" "$session" > "$work/save.log" 2>&1 || { cat "$work/save.log"; exit 1; }
write_state_into "$session/state.ardour"

timeout 120 ardour7-lua "$here/StateReload.lua" "$session" > "$work/reload.log" 2>&1 || { cat "$work/reload.log"; exit 1; }
python3 "$here/SessionState.py" get "$session/state.ardour" Clatterpine > "$work/saved.bin"
cmp "$work/written.bin" "$work/saved.bin" || { echo "the state saved again differs from the state written"; exit 1; }
echo "state of $(stat -c %s "$work/written.bin") bytes came back unchanged"

# Pattern 60 "Groove": the kick (note 36) at velocity 100 on steps 0, 4, 8 and 12, the snare (38) at
# 90 on steps 4 and 12, on channel 10.
grep '^sent' "$work/reload.log" || true
for hit in 'sent 99 36 100' 'sent 99 38 90'; do
  grep -qx "$hit" "$work/reload.log" || { echo "the reopened plug-in did not play: $hit"; exit 1; }
done
