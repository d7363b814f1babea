#!/usr/bin/env bash
# Builds the program, makes the sample files once (samples/), builds the demo saver out/demo.scr
# from them with tarnix-build (with two of the looks: a blurred backdrop around each picture and a
# slow pan and zoom while it rests), and runs it as the full-screen show (/s) on the display. Without a
# display it renders the show into out/demo.mp4 and a contact sheet out/demo-sheet.png instead.
# TARNIX_BUILD_DIR picks another build tree than build/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TARNIX_BUILD_DIR:-build}
# Only what the demo runs: the runtime, the builder, and the MP3 decoder library the show's music
# plays through; the tests and benchmarks are built by scripts/test.sh.
TARNIX_TARGETS="tarnix tarnix-build mpegdll" scripts/build.sh "$build"
scripts/make-samples.sh samples
mkdir -p out

"$build/bin/tarnix-build" \
  --title "Tarnix demo" \
  --pictures samples/pictures \
  --music samples/music/tune.mp3 \
  --readme samples/readme.txt \
  --set ImageInterval=4 --set ImageSequence=0 --set EffectSpeed2=2 \
  --set BackdropBlur=1 --set PanZoom=1 \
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

if [ -n "${DISPLAY:-}" ]; then
  echo "running the show on the display: press a key or click to end it"
  out/demo.scr /s
else
  echo "no display here: rendering the show into out/demo.mp4"
  out/demo.scr --render out/demo.mp4 --size 1280x720 --fps 25 --seconds 30
  # One frame every 2.5 seconds, twelve of them on one sheet.
  ffmpeg -hide_banner -loglevel error -y -i out/demo.mp4 \
    -vf "fps=0.4,scale=320:-2,tile=4x3:padding=4:color=white" -frames:v 1 out/demo-sheet.png
  echo "the show: out/demo.mp4 (with its music); a contact sheet of it: out/demo-sheet.png"
fi
