#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan and runs each for a bounded time
# (CPN_FUZZ_SECONDS, default 30). A finding stops the script; the input that caused it stays in the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
bash "$here/scripts/deps.sh" "${CPN_BUILD_PACKAGES[@]}" "${CPN_TEST_PACKAGES[@]}"

build=${CPN_BUILD_DIR:-$here/build/fuzz}
seconds=${CPN_FUZZ_SECONDS:-30}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCPN_SANITIZE=ON -DCPN_FUZZ=ON -DCPN_BUILD_TESTS=OFF -DCPN_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target json_parse_fuzz project_text_fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
run() {
  local target=$1 seeds=$2 corpus
  corpus=$(mktemp -d)
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -dict="$here/fuzz/project.dict" \
    -artifact_prefix="$build/$target-" "$corpus" "$here/fuzz/seeds/$seeds"
  rm -rf "$corpus"
}
run json_parse_fuzz json
run project_text_fuzz project
