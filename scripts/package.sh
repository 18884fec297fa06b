#!/usr/bin/env bash
# Sets up the machine, builds Vorn and makes its Debian package:
#
#   dist/vorn_<version>_<arch>.deb
#
# Install it with `apt-get install ./dist/vorn_<version>_<arch>.deb`, which
# brings the libraries it needs.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${VORN_BUILD_DIR:-$ROOT/build}"
DIST_DIR="${VORN_DIST_DIR:-$ROOT/dist}"

"$ROOT/scripts/setup.sh" Vorn Vorn_Upd vorn_package_files

# CPack's working files stay apart; dist/ receives only the package.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$work" >"$work/cpack.log" || {
  cat "$work/cpack.log" >&2
  exit 1
}
mkdir -p "$DIST_DIR"
mv "$work"/vorn_*.deb "$DIST_DIR/"
ls "$DIST_DIR"/vorn_*.deb
