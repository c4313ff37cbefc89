#!/usr/bin/env bash
# Builds the project in Release and installs the plug-in where VST3 hosts look.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
bash "$here/scripts/deps.sh" "${CPN_BUILD_PACKAGES[@]}"

build=${CPN_BUILD_DIR:-$here/build/release}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCPN_BUILD_TESTS=OFF -DCPN_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
cmake --install "$build"
