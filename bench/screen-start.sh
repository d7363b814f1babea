#!/usr/bin/env bash
# Time from process start to the first frame of the first transition on screen: a saver of 50
# generated 12-megapixel JPEGs (4000x3000 with grain, about 5 MB each, like a camera's photos) at
# transition speed 1, run with /s on a 1920x1080 Xvfb of its own; tarnix-damage-watch starts it and
# reports when the first pixel of a picture reaches the server. Each run has a fresh server and an
# empty working folder, as a saver's first start has. Prints every run and the median.
# The pictures are made once into out/bench-12mp/ (about 15 s, 240 MB).
# Usage: bench/screen-start.sh [BUILD_DIR [RUNS]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-5}
work=$(mktemp -d)
source bench/screen-common.sh
trap 'stop_xvfb 2>/dev/null; rm -rf "$work"' EXIT
need Xvfb ffmpeg python3

pictures=out/bench-12mp
if [ "$(ls "$pictures" 2>/dev/null | wc -l)" -ne 50 ]; then
  rm -rf "$pictures"
  mkdir -p "$pictures"
  # Fifty different frames of a test pattern with grain, no black pixel in them.
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=4000x3000:rate=1" \
    -vf "noise=alls=24:allf=u,lutrgb=r='max(val,40)':g='max(val,40)':b='max(val,40)'" \
    -frames:v 50 -q:v 2 "$pictures/photo%02d.jpg"
fi
"$build/bin/tarnix-build" --pictures "$pictures" --set ImageInterval=1 --set EffectSpeed2=1 \
  --set ImageSequence=1 --set "useeffects=$(seq -s, 1 57)," "$work/start.scr" >/dev/null

times=()
for run in $(seq "$runs"); do
  start_xvfb 1920x1080
  rm -rf "$work/run" "$work/config" "$work/tmp" "$work/cwd"
  ms=$(watch_saver --seconds 10 --until-picture -- "$work/start.scr" /s) || ms=""
  stop_xvfb
  [ -n "$ms" ] || { echo "run $run: no picture on screen within 10 s" >&2; exit 1; }
  echo "run $run: first picture frame at $ms ms (load $(load))"
  times+=("$ms")
done
python3 -c 'import statistics, sys; print(f"median {statistics.median(map(float, sys.argv[1:])):.0f} ms from process start to the first transition frame (goal: under 500 ms)")' "${times[@]}"
