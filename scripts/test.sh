#!/usr/bin/env bash
# Builds and runs the whole test suite. CPN_WERROR=1 makes warnings errors, CPN_SANITIZE=1 adds ASan and UBSan.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
bash "$here/scripts/deps.sh" "${CPN_BUILD_PACKAGES[@]}" "${CPN_TEST_PACKAGES[@]}"

werror=OFF; [ "${CPN_WERROR:-0}" = 1 ] && werror=ON
sanitize=OFF; [ "${CPN_SANITIZE:-0}" = 1 ] && sanitize=ON
build=${CPN_BUILD_DIR:-$here/build/tests}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCPN_WERROR=$werror -DCPN_SANITIZE=$sanitize
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
