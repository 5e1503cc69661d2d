#!/usr/bin/env bash
# Builds the Debian package tch-norms_VERSION_ARCH.deb: a Release build for
# the /usr prefix in build-deb/ (programs only, no tests), then cpack -G DEB. Prints the package's path.
#   packaging/build-deb.sh [OUTPUT_DIR]     (default: build-deb/)
set -u
TCH_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$TCH_ROOT/scripts/setup.sh"
tch_install_missing || exit 1
out=${1:-$TCH_ROOT/build-deb}
mkdir -p "$out" && out=$(cd "$out" && pwd) || exit 1
tch_build "$TCH_ROOT/build-deb" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF || exit 1
(cd "$TCH_ROOT/build-deb" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) ||
  { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
ls "$out"/tch-norms_*.deb
