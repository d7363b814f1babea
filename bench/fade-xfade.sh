#!/usr/bin/env bash
# Our fade (style 118) beside ffmpeg's xfade fade at 1920x1080, one thread each: ffmpeg blends two
# planar RGB inputs (the same bytes a 24-bit frame holds) for 250 frames, less a run that only
# passes the frames through; ours is tarnix-bench's full frame, beside the memcpy of the same run.
# Usage: bench/fade-xfade.sh [BUILD_DIR [RUNS]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
frames=250
command -v ffmpeg >/dev/null || { echo "missing: ffmpeg (scripts/setup.sh installs it)" >&2; exit 2; }
[ -x "$build/bench/tarnix-bench" ] || { echo "missing: $build/bench/tarnix-bench (cmake --build $build --target tarnix-bench)" >&2; exit 2; }

inputs=(-f lavfi -i "color=c=red:s=1920x1080:r=25:d=10,format=gbrp"
        -f lavfi -i "color=c=blue:s=1920x1080:r=25:d=10,format=gbrp")
seconds() {  # processor seconds of one ffmpeg run on one thread with filter graph $1
  python3 - "$1" "${inputs[@]}" <<'PY'
import os, resource, subprocess, sys
graph, inputs = sys.argv[1], sys.argv[2:]
before = resource.getrusage(resource.RUSAGE_CHILDREN)
subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-threads", "1", "-filter_threads", "1",
                "-filter_complex_threads", "1", *inputs, "-filter_complex", graph, "-map", "[o]",
                "-f", "null", "-"], check=True)
after = resource.getrusage(resource.RUSAGE_CHILDREN)
print(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
PY
}
best_fade=1e9
for run in $(seq "$runs"); do
  fade=$(seconds "[0][1]xfade=transition=fade:duration=9.9:offset=0[o]")
  pass=$(seconds "[1]nullsink;[0]null[o]")
  best_fade=$(python3 -c "print(min($best_fade, ($fade - $pass) * 1000 / $frames))")
done
ours=$("$build/bench/tarnix-bench" --benchmark_filter='^(memcpy|style)/(1920x1080$|118/1920x1080$)' \
  --benchmark_min_time=0.2 --benchmark_format=json 2>/dev/null)
python3 - "$best_fade" "$(cut -d' ' -f1 /proc/loadavg)" "$ours" <<'PY'
import json, sys
xfade, load, run = float(sys.argv[1]), sys.argv[2], json.loads(sys.argv[3])
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
ms = {b["name"]: b["cpu_time"] * to_ms[b.get("time_unit", "ns")] for b in run["benchmarks"]}
memcpy, fade = ms["memcpy/1920x1080"], ms["style/118/1920x1080"]
print(f"xfade fade {xfade:.2f} ms a frame (best of runs); our fade {fade:.3f} ms ({fade / memcpy:.2f}x the memcpy "
      f"of {memcpy:.3f} ms): {xfade / fade:.1f}x faster (load {load})")
PY
