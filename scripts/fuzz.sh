#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan and runs each for a bounded time
# (CPN_FUZZ_SECONDS, default 60). A finding stops the script; the input that caused it stays in the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/packages.sh"
bash "$here/scripts/deps.sh" "${CPN_BUILD_PACKAGES[@]}" "${CPN_TEST_PACKAGES[@]}"

build=${CPN_BUILD_DIR:-$here/build/fuzz}
seconds=${CPN_FUZZ_SECONDS:-60}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCPN_SANITIZE=ON -DCPN_FUZZ=ON -DCPN_BUILD_TESTS=OFF -DCPN_BUILD_BENCH=OFF
targets=(json_parse_fuzz project_text_fuzz kit_file_fuzz clipboard_fuzz history_text_fuzz settings_text_fuzz
  state_chunk_fuzz)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# One run: a target and the seed folders it starts from; the corpus it grows is thrown away.
run() {
  local target=$1 corpus seeds=()
  shift
  for folder in "$@"; do seeds+=("$here/fuzz/seeds/$folder"); done
  corpus=$(mktemp -d)
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -dict="$here/fuzz/project.dict" \
    -artifact_prefix="$build/$target-" "$corpus" "${seeds[@]}"
  rm -rf "$corpus"
}
run json_parse_fuzz json
run project_text_fuzz project
run project_text_fuzz older
run kit_file_fuzz project older
run clipboard_fuzz clipboard
run history_text_fuzz history
run settings_text_fuzz settings
run state_chunk_fuzz state
