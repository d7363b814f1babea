#!/usr/bin/env bash
# The live picture library at 100,000 pictures in 1,000 folders: hard links of 300 distinct
# 1920x1080 JPEGs (about 400 KB each), made once into out/bench-library/. The runtime shows the
# folder with --pictures, without a saver file:
# - time from process start to the first transition frame on a 1920x1080 Xvfb of its own (the
#   observer tarnix-damage-watch sees it reach the server), cold (no cache: the folder is walked
#   while the show starts) and warm (the list comes from the cache of the run before);
# - peak resident memory of a show over the library after about 500 transitions (rendered at one
#   frame per second at 1920x1080, "Intelligent Random", one second per picture).
# Prints every run and the medians. Usage: bench/library-start.sh [BUILD_DIR [RUNS]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-5}
work=$(mktemp -d)
source bench/screen-common.sh
trap 'stop_xvfb 2>/dev/null; rm -rf "$work"' EXIT
need Xvfb ffmpeg python3

library=$(realpath -m out/bench-library)
if [ "$(find "$library" -name '*.jpg' 2>/dev/null | wc -l)" -ne 100000 ]; then
  rm -rf "$library"
  mkdir -p "$library/.distinct"
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=1920x1080:rate=1" \
    -vf "noise=alls=12:allf=u,lutrgb=r='max(val,40)':g='max(val,40)':b='max(val,40)'" \
    -frames:v 300 -q:v 4 "$library/.distinct/photo%03d.jpg"
  python3 - "$library" <<'PY'
import os, sys
root = sys.argv[1]
distinct = sorted(os.listdir(os.path.join(root, ".distinct")))
for folder in range(1000):
    path = os.path.join(root, f"{2000 + folder // 50}", f"Trip {folder:04d}")
    os.makedirs(path)
    for i in range(100):
        source = os.path.join(root, ".distinct", distinct[(folder * 100 + i) % len(distinct)])
        os.link(source, os.path.join(path, f"IMG_{folder:04d}_{i:03d}.jpg"))
PY
fi
settings=(--set ImageInterval=1 --set EffectSpeed2=1 --set ImageSequence=2)

first_frame() {  # cold|warm -> one line per run, and the median
  local times=() ms
  for run in $(seq "$runs"); do
    [ "$1" = cold ] && rm -rf "$work/cache"
    start_xvfb 1920x1080
    rm -rf "$work/run" "$work/config" "$work/tmp" "$work/cwd"
    ms=$(XDG_CACHE_HOME="$work/cache" watch_saver --seconds 10 --until-picture -- \
      "$build/bin/tarnix" /s --pictures "$library" "${settings[@]}") || ms=""
    stop_xvfb
    [ -n "$ms" ] || { echo "$1 run $run: no picture on screen within 10 s" >&2; exit 1; }
    echo "$1 run $run: first picture frame at $ms ms (load $(load))"
    times+=("$ms")
  done
  python3 -c 'import statistics, sys; print(f"{sys.argv[1]}: median {statistics.median(map(float, sys.argv[2:])):.0f} ms from process start to the first transition frame (goal: under 500 ms)")' "$1" "${times[@]}"
}
# A first run fills the cache that the warm runs find.
first_frame cold
first_frame warm

mkdir -p "$work/run" && chmod 700 "$work/run"
peak=$(cd "$work" && env XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  /usr/bin/time -f %M "$build/bin/tarnix" --pictures "$library" "${settings[@]}" \
  --render "$work/frames" --size 1920x1080 --fps 1 --seconds 560 2>&1 >/dev/null | tail -1)
echo "peak resident over ~500 transitions of the library at 1920x1080: $((peak / 1024)) MB (goal: under 150 MB; load $(load))"
