#!/usr/bin/env bash
# Frames per second of the render mode at 1280x720, into PNG frames and into an MP4 through
# ffmpeg: a saver of the sample pictures at transition speed 2 and two seconds per picture (about
# one frame in six differs from the one before it), 20 seconds of show at 25 frames per second. Each
# output is rendered RUNS times; prints frames per second of wall time and milliseconds of
# processor time per frame (ours and ffmpeg's), with the load.
# Usage: bench/render-fps.sh [BUILD_DIR [RUNS]]   (run scripts/make-samples.sh samples first)
# On two processors, as CI machines have: taskset -c 0,1 bench/render-fps.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A working folder of its own: a show of this user running meanwhile does not stop the render.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
command -v ffmpeg >/dev/null || { echo "missing: ffmpeg (scripts/setup.sh installs it)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "missing: /usr/bin/time (Debian package time)" >&2; exit 2; }
"$build/bin/tarnix-build" --pictures samples/pictures --set ImageInterval=2 --set EffectSpeed2=2 \
  --set ImageSequence=1 "$work/render.scr" >/dev/null
fps=25
seconds=20
frames=$((fps * seconds))
for out in frames video.mp4; do
  for run in $(seq "$runs"); do
    rm -rf "${work:?}/$out"
    # Wall seconds, then user and system seconds of the saver and its children (ffmpeg).
    read -r wall user sys < <(/usr/bin/time -f "%e %U %S" "$work/render.scr" --render "$work/$out" --size 1280x720 \
      --fps "$fps" --seconds "$seconds" 2>&1 >/dev/null | tail -1)
    python3 -c 'import sys; f, w, u, s = int(sys.argv[1]), *map(float, sys.argv[2:5]); print(f"{sys.argv[5]}: {f} frames 1280x720 in {w:.1f} s: {f / w:.1f} frames/s, {(u + s) * 1000 / f:.1f} ms processor per frame (load {sys.argv[6]})")' \
      "$frames" "$wall" "$user" "$sys" "$out" "$(cut -d' ' -f1 /proc/loadavg)"
  done
done
