#!/usr/bin/env bash
# Loads the built bundle into Debian's Ardour: its VST3 scanner, then a headless session.
# Usage: run.sh <Clatterpine.vst3 folder>
set -euo pipefail
bundle=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/Prepare.sh"
# Line-buffered, so a run that hangs still shows how far it came.
timeout 120 stdbuf -oL ardour7-lua "$here/HostSession.lua" "$work/session"
