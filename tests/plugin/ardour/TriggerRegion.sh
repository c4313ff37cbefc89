#!/usr/bin/env bash
# A trigger region of four bars that ends on a bar line, played by Ardour: each beat's kick where the beat is, and
# no kick at the bar line after the region. The pattern comes in a state of the test's own written into the saved
# session, as in the state round trip.
# Usage: TriggerRegion.sh <Clatterpine.vst3 folder> <StateChunkWriter program>
set -euo pipefail
bundle=$1
writer=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/Prepare.sh"
session=$work/session

timeout 120 ardour7-lua "$here/TriggerSave.lua" "$session" > "$work/save.log" 2>&1 || { cat "$work/save.log"; exit 1; }
write_state_into "$session/trigger.ardour"
timeout 120 stdbuf -oL ardour7-lua "$here/TriggerPlay.lua" "$session"
