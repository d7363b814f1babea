#!/usr/bin/env bash
# Builds the Debian package: configures a build tree for the prefix /usr (build-deb/, or the folder
# given), builds the installed programs and runs cpack there. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/tarnix_*.deb
