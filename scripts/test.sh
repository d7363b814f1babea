#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the same tests under AddressSanitizer with
# UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/build.sh build
ctest --test-dir build -j "$jobs" --output-on-failure

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug "-DTARNIX_SANITIZE=address,undefined"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt" \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure

# The threaded code (event loop, transition control and its workers, the show's reading ahead, the
# decoder library's playback thread, the picture library's scan worker, the builder's picture
# checks, the maker's thumbnail worker and the writer of its preview saver) under ThreadSanitizer;
# only the test programs that run threads are built, which keeps this stage short.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DTARNIX_SANITIZE=thread" >/dev/null
cmake --build build-tsan -j "$jobs" --target test_ui test_transitions test_decoder test_library test_tools test_maker test_show
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt" \
  ctest --test-dir build-tsan -j "$jobs" --output-on-failure -L 'test_ui|test_transitions|test_decoder|test_library|test_tools'
# Of the maker's tests, those of the thumbnail worker and of the preview saver's writer; of the show's,
# those that read pictures ahead.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt" \
  ctest --test-dir build-tsan -j "$jobs" --output-on-failure -R '^(ThumbnailQueueTest|PreviewSessions|RunnerReadAheadTest)\.'

# Each fuzzing harness for 30 seconds (clang, AddressSanitizer, UndefinedBehaviorSanitizer), after
# its kept regression inputs.
scripts/fuzz.sh 30
