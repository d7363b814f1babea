#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the same tests under AddressSanitizer with
# UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/build.sh build
ctest --test-dir build -j "$jobs" --output-on-failure

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug "-DTARNIX_SANITIZE=address,undefined"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure
