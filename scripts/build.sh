#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh [DIR [extra cmake arguments...]]
# TARNIX_TARGETS (space-separated) builds only those targets instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
targets=()
for target in ${TARNIX_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
