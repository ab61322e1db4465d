#!/usr/bin/env bash
# Installs what is missing, builds Vekkaro with AddressSanitizer (with leak
# detection) and UndefinedBehaviorSanitizer, and runs every test, then the
# fuzzers for a bounded time. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build-test}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEKKARO_SANITIZE=ON -DVEKKARO_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

# A private sound server with a null sink, so speech and playback have a real
# output even on a machine without one.
RUNTIME_DIR=$(mktemp -d)
chmod 700 "$RUNTIME_DIR"
export XDG_RUNTIME_DIR="$RUNTIME_DIR"
cleanup() {
  pulseaudio --kill >/dev/null 2>&1 || true
  rm -rf "$RUNTIME_DIR"
}
trap cleanup EXIT
if command -v pulseaudio >/dev/null; then
  pulseaudio -D --exit-idle-time=-1 -n --load="module-null-sink sink_name=ci_null" \
    --load=module-native-protocol-unix >/dev/null 2>&1 || echo "note: no sound server could be started"
fi

# Leaks fail the tests. The suppressions name third-party libraries that keep
# allocations to the end of the process (GLib, PulseAudio, fontconfig,
# GStreamer, Qt's plug-ins, speech), never our own code.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# Suppressions match function names, so reports need a symbolizer (and
# glibc's own symbols, from libc6-dbg, for allocations made inside it).
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
  for candidate in "$(command -v llvm-symbolizer || true)" /usr/bin/llvm-symbolizer-14 /usr/lib/llvm-14/bin/llvm-symbolizer; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      export ASAN_SYMBOLIZER_PATH="$candidate"
      break
    fi
  done
fi
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300

# The Debian package: a release build of the program alone, validated,
# installed into a scratch root and started once.
PACKAGE_START=$(date +%s)
DEB=$(bash scripts/package.sh)
bash scripts/check-package.sh "$DEB"
echo "The package was built and checked in $(( $(date +%s) - PACKAGE_START )) s."

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
if [ -x scripts/fuzz.sh ] || [ -f scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh "$FUZZ_SECONDS"
fi
echo "All tests passed."
