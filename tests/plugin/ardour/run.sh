#!/usr/bin/env bash
# Loads the built bundle into Debian's Ardour: its VST3 scanner, then a headless session.
# Usage: run.sh <Clatterpine.vst3 folder>
set -euo pipefail
bundle=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/Prepare.sh"
timeout 120 ardour7-lua "$here/HostSession.lua" "$work/session"
