#!/usr/bin/env bash
# Builds Vekkaro for release (no sanitizers, no tests) and makes the Debian
# package with CPack in $PACKAGE_BUILD_DIR (default build-package/); prints the
# package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${PACKAGE_BUILD_DIR:-build-package}
JOBS=${JOBS:-$(nproc)}
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The installed program must find its files in share/vekkaro, never in this
# source tree, so the packaged build has no fallback to it.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEKKARO_TESTS=OFF -DVEKKARO_BENCH=OFF \
  -DVEKKARO_SANITIZE=OFF -DVEKKARO_SOURCE_FILES_FALLBACK=OFF "${LAUNCHER[@]}" >/dev/null
# Progress goes to standard error: standard output is the package's path alone.
cmake --build "$BUILD_DIR" -j "$JOBS" >&2
(cd "$BUILD_DIR" && cpack -G DEB >&2)
ls -1 "$(pwd)/$BUILD_DIR"/vekkaro_*.deb | tail -1
