#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: packages already present are skipped.
# This is the only place that lists them.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang
  # libFuzzer and the sanitizer runtimes of clang for the fuzzing harnesses
  libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # package reader
  libzip-dev zlib1g-dev
  # graphics toolkit: regions, fonts, picture codecs and their loaders; text shaped and its missing
  # characters found in other fonts by Pango; a font for Chinese, Japanese and Korean captions
  libpixman-1-dev libfreetype-dev libfontconfig-dev libpango1.0-dev fonts-dejavu-core fonts-droid-fallback
  libjpeg62-turbo-dev libexif-dev libgif-dev libwebp-dev libpng-dev libdeflate-dev libgdk-pixbuf-2.0-dev
  webp-pixbuf-loader heif-gdk-pixbuf libavif-gdk-pixbuf librsvg2-common
  # windows and a virtual display for the demo and screenshots
  libsdl2-dev xvfb xauth
  # an X server with two monitors for the multi-monitor show tests (Xvfb gives one per screen)
  xserver-xorg-core xserver-xorg-video-dummy
  # the settings dialog, the opener of its links, and the keys its test presses on a virtual display
  libgtk-3-dev xdg-utils xdotool
  # a real screen-saver daemon runs a saver in its window in the end-to-end test
  xscreensaver
  # Xlib for child windows inside foreign windows and the active window; XTest drives the window tests
  libx11-dev libxtst-dev
  # the screen observer of the on-screen benchmarks counts what the X server draws
  libxdamage-dev
  # HEIF test pictures are encoded with heif-enc
  libheif-examples
  # the MP3 decoder library (libout123 comes with libmpg123-dev; mpg123 brings its sound outputs)
  libmpg123-dev mpg123
  # the media engine of the other music tracks: GStreamer with the plugins for WAV, Ogg, MP3, web
  # addresses (http, https, rtsp), the sound outputs and the fake sink of the tests
  libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa
  # the rendered show's video
  ffmpeg
  # sample pictures and music for the demo saver, and the test sounds
  gnome-backgrounds sox lame
  # benchmark figures are paired by a small script
  python3
  # the Debian package (dependencies from dpkg-shlibdeps) and the man pages' check
  dpkg-dev groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
