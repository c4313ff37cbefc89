#!/usr/bin/env bash
# Builds the project in Release and installs the plug-in where VST3 hosts look.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
bash "$here/scripts/deps.sh" "${CPN_BUILD_PACKAGES[@]}"

build=${CPN_BUILD_DIR:-$here/build/release}
# The install folder is given on every run: the cache would keep the home of whoever configured first.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCPN_BUILD_TESTS=OFF -DCPN_BUILD_BENCH=OFF \
  -DCPN_VST3_INSTALL_DIR="$HOME/.vst3"
cmake --build "$build" -j "$(nproc)"
cmake --install "$build"
