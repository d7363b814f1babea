#!/usr/bin/env bash
# Builds the program, makes the sample files once (samples/), builds the demo saver out/demo.scr
# from them with tarnix-build, and runs it as the full-screen show (/s). Without a display the show
# runs on a virtual one (xvfb-run). TARNIX_BUILD_DIR picks another build tree than build/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TARNIX_BUILD_DIR:-build}
scripts/build.sh "$build"
scripts/make-samples.sh samples
mkdir -p out

"$build/bin/tarnix-build" \
  --title "Tarnix demo" \
  --pictures samples/pictures \
  --music samples/music/tune.mp3 \
  --readme samples/readme.txt \
  --set ImageInterval=4 --set ImageSequence=0 --set EffectSpeed2=2 \
  --caption "adwaita-d.webp=Adwaita by night" \
  --caption "grid-l.webp=Grid" \
  --caption "licorice-d.webp=Licorice" \
  --caption "symbolic-l.webp=Symbols" \
  --caption "truchet-d.webp=Truchet tiles" \
  --caption "wood-l.webp=Wood" \
  --effects "adwaita-d.webp=5,6,7,8," \
  --effects "grid-l.webp=59,58,70,69," \
  --effects "truchet-d.webp=129,128,133,132," \
  --interval "wood-l.webp=6" \
  out/demo.scr

run=(out/demo.scr /s)
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  run=(xvfb-run -a "${run[@]}")
fi
echo "running: ${run[*]}"
"${run[@]}" 2>&1 | tee out/demo.log
if grep -q "is not built yet" out/demo.log; then
  echo "demo: the saver started up and ended after start-up, because this build has no show window yet."
fi
