#!/usr/bin/env bash
# tarnix-build over camera photographs: COUNT copies under different names of one 6000x4000 JPEG
# (made with ffmpeg: a test pattern with grain, about 3.5 MB, like a camera's), built into a saver
# on one processor and on two, as it stores them (each in a zip block of its own) and with --raw (the
# files' own bytes, so that checking the pictures is all of the work). Prints the median wall time of RUNS runs of each,
# beside memcpy/1920x1080 of tarnix-bench on the first processor in the same run. With BEFORE set
# to another build folder (one of an earlier commit, say), its builder is timed too, by turns with
# this one, so that both meet the machine in the same state.
# Usage: [BEFORE=BUILD_DIR] bench/build-check.sh [BUILD_DIR [COUNT [RUNS]]]
#   processors: ONE (default 12) and TWO (default 12,13), as taskset takes them
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
count=${2:-100}
runs=${3:-3}
one=${ONE:-12}
two=${TWO:-12,13}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/screen-common.sh
need ffmpeg taskset python3
builds=("$build")
[ -n "${BEFORE:-}" ] && builds=("$BEFORE" "$build")
for folder in "${builds[@]}"; do
  [ -x "$folder/bin/tarnix-build" ] || { echo "missing: $folder/bin/tarnix-build (cmake --build $folder --target tarnix-build)" >&2; exit 2; }
done
[ -x "$build/bench/tarnix-bench" ] || { echo "missing: $build/bench/tarnix-bench (cmake --build $build --target tarnix-bench)" >&2; exit 2; }

mkdir "$work/photos"
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=6000x4000:rate=1" -vf "noise=alls=12:allf=u" \
  -frames:v 1 -q:v 3 "$work/photo.jpg"
for i in $(seq -w 1 "$count"); do cp "$work/photo.jpg" "$work/photos/IMG_$i.jpg"; done
echo "runtime" >"$work/runtime"  # the builder copies any file as the runtime

seconds() {  # BUILD_DIR PROCESSORS [BUILDER OPTIONS...] -> wall seconds of one build
  local folder=$1 cpus=$2 start end
  shift 2
  rm -f "$work/out.scr"
  start=$(date +%s.%N)
  taskset -c "$cpus" "$folder/bin/tarnix-build" -q "$@" --runtime "$work/runtime" -p "$work/photos" "$work/out.scr"
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

memcpy=$(taskset -c "${one%%,*}" "$build/bench/tarnix-bench" --benchmark_filter='^memcpy/1920x1080$' \
  --benchmark_min_time=0.2 --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print("%.3f" % (b["cpu_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b.get("time_unit", "ns")]))')
megabytes=$(python3 -c 'import os, sys; print("%.1f" % (os.path.getsize(sys.argv[1]) / 1e6))' "$work/photo.jpg")
echo "$count photographs of 6000x4000 ($megabytes MB each); memcpy/1920x1080 $memcpy ms (load $(load))"
for mode in stored raw; do
  options=()
  [ "$mode" = raw ] && options=(--raw)
  for cpus in "$one" "$two"; do
    declare -A times=()
    for _ in $(seq "$runs"); do
      for folder in "${builds[@]}"; do times[$folder]+=" $(seconds "$folder" "$cpus" "${options[@]}")"; done
    done
    for folder in "${builds[@]}"; do
      # shellcheck disable=SC2086  # the list of times is split on purpose
      median=$(python3 -c 'import statistics, sys; print("%.2f" % statistics.median(map(float, sys.argv[1:])))' ${times[$folder]})
      echo "$mode, processors $cpus: $median s with $folder (load $(load))"
    done
    unset times
  done
done
