#!/usr/bin/env bash
# tarnix-build over camera photographs: COUNT copies under different names of one 6000x4000 JPEG
# (made with ffmpeg: a test pattern with grain, about 3.5 MB, like a camera's), built into a saver
# on one processor and on two, as it stores them (deflated) and with --raw (stored as they are, so
# that checking the pictures is most of the work). Prints the median wall time of RUNS runs of each,
# beside memcpy/1920x1080 of tarnix-bench on the first processor in the same run.
# Usage: bench/build-check.sh [BUILD_DIR [COUNT [RUNS]]]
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
for program in bin/tarnix-build bench/tarnix-bench; do
  [ -x "$build/$program" ] || { echo "missing: $build/$program (cmake --build $build)" >&2; exit 2; }
done

mkdir "$work/photos"
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=6000x4000:rate=1" -vf "noise=alls=12:allf=u" \
  -frames:v 1 -q:v 3 "$work/photo.jpg"
for i in $(seq -w 1 "$count"); do cp "$work/photo.jpg" "$work/photos/IMG_$i.jpg"; done
echo "runtime" >"$work/runtime"  # the builder copies any file as the runtime

median() {  # PROCESSORS [BUILDER OPTIONS...] -> median seconds of the runs
  local cpus=$1 times=() start end
  shift
  for _ in $(seq "$runs"); do
    rm -f "$work/out.scr"
    start=$(date +%s.%N)
    taskset -c "$cpus" "$build/bin/tarnix-build" -q "$@" --runtime "$work/runtime" -p "$work/photos" "$work/out.scr"
    end=$(date +%s.%N)
    times+=("$(python3 -c "print($end - $start)")")
  done
  python3 -c 'import statistics, sys; print(f"{statistics.median(map(float, sys.argv[1:])):.2f}")' "${times[@]}"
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
  a=$(median "$one" "${options[@]}")
  b=$(median "$two" "${options[@]}")
  echo "$mode: ${a} s on processor $one, ${b} s on processors $two (load $(load))"
done
