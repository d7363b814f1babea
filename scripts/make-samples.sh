#!/usr/bin/env bash
# Makes the demo's sample files once into samples/ (or the folder given): six photographs of the
# installed desktop backgrounds, a read-me, and a synthesised tune of about 20 seconds as WAV and MP3.
# Nothing is downloaded. Files already there are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-samples}
mkdir -p "$out/pictures" "$out/music"

backgrounds=/usr/share/backgrounds/gnome
for name in adwaita-d grid-l licorice-d symbolic-l truchet-d wood-l; do
  [ -f "$out/pictures/$name.webp" ] || cp "$backgrounds/$name.webp" "$out/pictures/"
done

if [ ! -f "$out/music/tune.mp3" ] || [ ! -f "$out/music/tune.wav" ]; then
  # A plucked arpeggio, 24 notes of 0.4 s, played twice.
  chain=()
  for note in C4 E4 G4 C5 G4 E4 D4 F4 A4 D5 A4 F4 E4 G4 B4 E5 B4 G4 C4 E4 G4 C5 E5 C5; do
    chain+=(synth 0.4 pluck "$note" :)
  done
  unset 'chain[${#chain[@]}-1]'
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  sox -q -n -r 44100 -c 2 -b 16 "$tmp/phrase.wav" "${chain[@]}"
  sox -q "$tmp/phrase.wav" "$out/music/tune.wav" repeat 1 fade 0 -0 1.5 gain -n -3
  lame --quiet -b 128 "$out/music/tune.wav" "$out/music/tune.mp3"
fi

[ -f "$out/readme.txt" ] || cat > "$out/readme.txt" <<'TEXT'
Demo slideshow

Six desktop photographs shown through a few of the transition styles, with captions and a short
synthesised tune. Press a key or a mouse button to end the show.
TEXT
echo "samples in $out/"
