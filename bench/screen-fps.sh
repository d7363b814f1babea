#!/usr/bin/env bash
# Frames per second that reach the X server while the full-screen show runs at transition speed 1
# (10 percent per frame, at least 1 ms apart): a saver of six generated 1920x1080 pictures, each
# transition drawn by one of the rectangle styles 1..57 at random, one second per picture, run with
# /s on a 1920x1080 Xvfb of its own while tarnix-damage-watch counts the frames the server draws. A
# transition is a run of frames with less than 60 ms between them; its rate is the frames after its
# first one over the time from its first frame to its last. Prints every transition, the median
# and the slowest.
# Usage: bench/screen-fps.sh [BUILD_DIR [SECONDS]]   (STYLES="1,2," picks other styles)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-30}
styles=${STYLES:-$(seq -s, 1 57),}
work=$(mktemp -d)
source bench/screen-common.sh
trap 'stop_xvfb 2>/dev/null; rm -rf "$work"' EXIT
need Xvfb ffmpeg python3

mkdir -p "$work/pictures"
for i in 1 2 3 4 5 6; do
  # No black pixel anywhere, so that every frame of a transition changes what the screen shows.
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=1920x1080:rate=1" \
    -vf "hue=h=$((i * 60)),lutrgb=r='max(val,40)':g='max(val,40)':b='max(val,40)'" \
    -frames:v 1 -q:v 3 "$work/pictures/p$i.jpg"
done
"$build/bin/tarnix-build" --pictures "$work/pictures" --set ImageInterval=1 --set EffectSpeed2=1 \
  --set ImageSequence=1 --set "useeffects=$styles" "$work/fps.scr" >/dev/null

start_xvfb 1920x1080
echo "load before: $(load)"
watch_saver --seconds "$seconds" -- "$work/fps.scr" /s >"$work/frames"
echo "load after:  $(load)"
python3 - "$work/frames" <<'PY'
import statistics, sys
sys.dont_write_bytecode = True  # no cache folder in the tree
sys.path.insert(0, "bench")
from frame_runs import frame_runs
runs = frame_runs(sys.argv[1])
# A single frame alone is the window appearing, not a transition.
rates = [(len(r), (len(r) - 1) * 1000 / (r[-1] - r[0])) for r in runs if len(r) > 2]
for n, rate in rates:
    print(f"transition: {n} frames, {rate:.0f} frames/s")
if not rates:
    sys.exit("no transition reached the screen")
fps = [rate for _, rate in rates]
print(f"{len(rates)} transitions at 1920x1080, speed 1: median {statistics.median(fps):.0f} frames/s, "
      f"slowest {min(fps):.0f} frames/s (goal: at least 60)")
PY
