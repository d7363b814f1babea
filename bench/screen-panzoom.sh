#!/usr/bin/env bash
# Frames per second that reach the X server while pictures rest under pan and zoom, and how evenly
# they come: a saver of three generated 4:3 pictures on a blurred backdrop, shown at once (no
# transition style) for five seconds each with "PanZoom" 1, run with /s on a 1920x1080 Xvfb of its
# own while tarnix-damage-watch counts the frames the server draws. A run is a stretch of frames
# with less than 60 ms between them; for each it prints the rate, the median gap, the 99th
# percentile and the gaps over twice the median (a frame that jumps further than the others shows
# as a long gap; loading the next picture makes one at each change of picture).
# Usage: bench/screen-panzoom.sh [BUILD_DIR [SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-16}
work=$(mktemp -d)
source bench/screen-common.sh
trap 'stop_xvfb 2>/dev/null; rm -rf "$work"' EXIT
need Xvfb ffmpeg python3

mkdir -p "$work/pictures"
for i in 1 2 3; do
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=1440x1080:rate=1" -vf "hue=h=$((i * 90))" \
    -frames:v 1 -q:v 3 "$work/pictures/p$i.jpg"
done
"$build/bin/tarnix-build" --pictures "$work/pictures" --set ImageInterval=5 --set PanZoom=1 --set BackdropBlur=1 \
  --set "useeffects=" "$work/panzoom.scr" >/dev/null

start_xvfb 1920x1080
echo "load before: $(load)"
watch_saver --seconds "$seconds" -- "$work/panzoom.scr" /s >"$work/frames"
echo "load after:  $(load)"
python3 - "$work/frames" <<'PY'
import statistics, sys
sys.dont_write_bytecode = True  # no cache folder in the tree
sys.path.insert(0, "bench")
from frame_runs import frame_runs
runs = frame_runs(sys.argv[1])
rests = [r for r in runs if len(r) > 10]
for r in rests:
    gaps = sorted(b - a for a, b in zip(r, r[1:]))
    median = statistics.median(gaps)
    long = [round(g, 1) for g in gaps if g > 2 * median]
    print(f"run: {len(r)} frames, {(len(r) - 1) * 1000 / (r[-1] - r[0]):.0f} frames/s, median gap {median:.1f} ms, "
          f"99th percentile {gaps[len(gaps) * 99 // 100]:.1f} ms, over twice the median: {long}")
if not rests:
    sys.exit("no moving picture reached the screen")
PY
