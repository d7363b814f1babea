#!/usr/bin/env bash
# Is the encoder the only limit of the render mode into a video? Renders the sample saver at
# 1920x1080 into an MP4, and runs ffmpeg alone on the very raw frames our render hands it, with the
# very arguments it gets (a stand-in "ffmpeg" first on PATH records both). Prints frames per second
# of both, alternating RUNS times, and ours as a share of ffmpeg's, with the load.
# Usage: bench/render-encoder.sh [BUILD_DIR [RUNS [SECONDS]]]   (scripts/make-samples.sh samples first)
# On two processors, as CI machines have: taskset -c 0,1 bench/render-encoder.sh (both runs inherit it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
seconds=${3:-8}
fps=25
frames=$((fps * seconds))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A working folder of its own: a show of this user running meanwhile does not stop the render.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
command -v ffmpeg >/dev/null || { echo "missing: ffmpeg (scripts/setup.sh installs it)" >&2; exit 2; }
[ -d samples/pictures ] || { echo "missing: samples/pictures (scripts/make-samples.sh samples makes them)" >&2; exit 2; }
"$build/bin/tarnix-build" --pictures samples/pictures --set ImageInterval=2 --set EffectSpeed2=2 \
  --set ImageSequence=1 "$work/render.scr" >/dev/null

# The stand-in keeps the frames and the arguments instead of encoding.
mkdir "$work/stand-in"
cat >"$work/stand-in/ffmpeg" <<EOF
#!/bin/sh
printf '%s\n' "\$@" > "$work/args"
exec cat > "$work/frames.raw"
EOF
chmod +x "$work/stand-in/ffmpeg"
start=$(date +%s.%N)
PATH="$work/stand-in:$PATH" "$work/render.scr" --render "$work/video.mp4" --size 1920x1080 --fps "$fps" \
  --seconds "$seconds" >/dev/null 2>&1
compose=$(python3 -c "import sys; print(f'{$frames / ($(date +%s.%N) - $start):.1f}')")
echo "composing alone (frames piped to cat): $compose frames/s"

# ffmpeg's own arguments, with its output moved to a file of ours.
mapfile -t args <"$work/args"
args[-1]="$work/alone.mp4"
rate() { python3 -c "import sys; print(f'{$frames / float(sys.argv[1]):.1f}')" "$1"; }
for run in $(seq "$runs"); do
  t0=$(date +%s.%N)
  ffmpeg "${args[@]}" <"$work/frames.raw"
  t1=$(date +%s.%N)
  "$work/render.scr" --render "$work/video.mp4" --size 1920x1080 --fps "$fps" --seconds "$seconds" >/dev/null 2>&1
  t2=$(date +%s.%N)
  alone=$(rate "$(python3 -c "print($t1 - $t0)")")
  ours=$(rate "$(python3 -c "print($t2 - $t1)")")
  python3 -c 'import sys; a, o = map(float, sys.argv[1:3]); print(f"{sys.argv[3]} frames 1920x1080: ffmpeg alone {a} frames/s, render {o} frames/s: {100 * o / a:.0f} % (load {sys.argv[4]})")' \
    "$alone" "$ours" "$frames" "$(cut -d' ' -f1 /proc/loadavg)"
done
