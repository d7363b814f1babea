#!/usr/bin/env bash
# Installs the build tree into a throw-away place and checks the installation there: programs,
# library folder, builder folder, man pages, read-me and the maker's desktop file and icon; that the installed builder makes a saver
# file; and that the installed runtime and a copy of that saver file placed elsewhere both find the
# installation's library folder (a password module put there answers).
#   check-install.sh prefix CMAKE BUILD_DIR PASSWORD_MODULE   cmake --install into a temporary prefix
#   check-install.sh deb CPACK BUILD_DIR PASSWORD_MODULE      cpack -G DEB, unpacked with dpkg -x
set -euo pipefail
mode=$1 tool=$2 build=$3 module=$4
tmp=$(mktemp -d /tmp/tarnix-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

case $mode in
  prefix)
    prefix=$tmp/prefix
    "$tool" --install "$build" --prefix "$prefix" >/dev/null
    ;;
  deb)
    "$tool" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >/dev/null
    deb=$(ls "$tmp"/package/tarnix_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libsdl2 libzip; do
      [[ $depends == *"$library"* ]] || fail "the package's dependencies miss $library: $depends"
    done
    dpkg -x "$deb" "$tmp/root"
    prefix=$tmp/root$(sed -n 's/^set(CPACK_PACKAGING_INSTALL_PREFIX "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    ;;
  *) fail "unknown mode $mode" ;;
esac

for file in bin/tarnix bin/tarnix-build bin/tarnix-maker bin/tarnix-frames share/tarnix/readme.txt \
            share/man/man1/tarnix.1 share/man/man1/tarnix-build.1 share/man/man1/tarnix-maker.1 \
            share/man/man5/tarnix-settings.5 share/doc/tarnix/README.md \
            share/applications/tarnix-maker.desktop share/icons/hicolor/scalable/apps/tarnix-maker.svg; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for folder in lib/tarnix share/tarnix/background share/tarnix/sample; do
  [ -d "$prefix/$folder" ] || fail "$folder is not installed"
done
# Every library of the build tree's library folder is installed into the installation's.
for library in "$build"/lib/tarnix/*; do
  [ -e "$library" ] || continue
  [ -f "$prefix/lib/tarnix/$(basename "$library")" ] || fail "lib/tarnix/$(basename "$library") is not installed"
done
for page in man1/tarnix.1 man1/tarnix-build.1 man1/tarnix-maker.1 man5/tarnix-settings.5; do
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

"$prefix/bin/tarnix-build" --help | grep -q '^Usage: tarnix-build' || fail "tarnix-build --help"
# The maker's usage needs no display.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tarnix-maker" --help | grep -q '^Usage: tarnix-maker' || fail "tarnix-maker --help"
grep -q '^Exec=tarnix-maker' "$prefix/share/applications/tarnix-maker.desktop" || fail "the maker's desktop file runs no tarnix-maker"
"$prefix/bin/tarnix" --version | grep -q '^tarnix ' || fail "tarnix --version"

mkdir -p "$tmp/photos" "$tmp/elsewhere" "$tmp/run" "$tmp/config"
chmod 700 "$tmp/run"
# A one-pixel GIF: the builder decodes every picture it takes.
printf 'GIF89a\001\000\001\000\200\000\000\377\377\377\000\000\000,\000\000\000\000\001\000\001\000\000\002\002D\001\000;' >"$tmp/photos/sea.gif"
"$prefix/bin/tarnix-build" -q --title "Installed" --pictures "$tmp/photos" "$tmp/made.scr"
cp "$tmp/made.scr" "$tmp/elsewhere/copied.scr"

cp "$module" "$prefix/lib/tarnix/libscrpassword.so"
export XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config TMPDIR=$tmp
export TARNIX_TEST_LOCK_FILE=$tmp/run/Tarnix/lock/qalendorscreensaverimage
for program in "$prefix/bin/tarnix" "$tmp/elsewhere/copied.scr"; do
  answer=$("$program" /a 1234) || fail "$program /a 1234 failed"
  [ "$answer" = "lock held" ] || fail "$program did not find the installation's password module: '$answer'"
done
echo "check-install ($mode): the installation is complete and finds its library folder"
