#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for SECONDS (default 30), one after the other: first over its kept regression inputs, then
# fuzzing from seeds the project makes itself plus what earlier runs found.
# Usage: scripts/fuzz.sh [SECONDS [HARNESS...]]   HARNESS: package, settings, picture
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
harnesses=("$@")
((${#harnesses[@]})) || harnesses=(package settings picture)
dir=${TARNIX_FUZZ_BUILD:-build-fuzz}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNIX_FUZZ=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzz

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$dir/fuzz/tarnix-fuzz-seeds" "$dir/seeds"
declare -A max_len=([package]=200000 [settings]=16384 [picture]=65536)
status=0
for h in "${harnesses[@]}"; do
  regressions=(fuzz/regressions/"$h"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $h: ${#regressions[@]} kept regression inputs"
    "$dir/fuzz/fuzz_$h" "${regressions[@]}" >"$dir/regressions-$h.log" 2>&1 ||
      { tail -n 40 "$dir/regressions-$h.log"; echo "fuzz_$h: a regression input fails"; status=1; continue; }
  fi
  corpus="$dir/corpus/$h"
  log="$dir/fuzz-$h.log"
  mkdir -p "$corpus"
  echo "== $h: fuzzing for $seconds seconds"
  if ! "$dir/fuzz/fuzz_$h" -max_total_time="$seconds" -max_len="${max_len[$h]}" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$dir/crash-$h-" "$corpus" "$dir/seeds/$h" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$h found a fault; its input is $dir/crash-$h-*"
    status=1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" || true
done
exit $status
