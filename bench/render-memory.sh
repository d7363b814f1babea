#!/usr/bin/env bash
# Resident memory of the rendered show after about 10 and about 500 transitions: a saver of the
# sample pictures at transition speed 1 and one second per picture, rendered at one frame per
# second (the show runs whole between frames). Prints both peaks and their difference in MB.
# Usage: bench/render-memory.sh [BUILD_DIR]   (run scripts/make-samples.sh samples first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/tarnix-build" --pictures samples/pictures --set ImageInterval=1 --set EffectSpeed2=1 \
  --set ImageSequence=1 "$work/memory.scr" >/dev/null
peak() {  # seconds of show -> peak resident kB
  /usr/bin/time -f %M "$work/memory.scr" --render "$work/frames-$1" --size 1280x720 --fps 1 --seconds "$1" 2>&1 >/dev/null | tail -1
}
# One transition takes about 1.1 s of show time (10 frames of at least 1 ms, a picture load, 1 s).
early=$(peak 12)
late=$(peak 560)
echo "peak resident after ~10 transitions: $((early / 1024)) MB"
echo "peak resident after ~500 transitions: $((late / 1024)) MB"
echo "growth: $(((late - early) / 1024)) MB"
