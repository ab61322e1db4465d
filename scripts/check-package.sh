#!/usr/bin/env bash
# Checks a Debian package of Vekkaro as a distribution would, then installs it
# into a scratch root and starts the installed program once:
#   - its desktop entry passes desktop-file-validate, its AppStream metadata
#     `appstreamcli validate`;
#   - it holds the program, the sounds, the help, the icon in every size;
#   - every package it depends on is a Debian package installed here (the
#     program runs on this machine with exactly those);
#   - the installed program starts offscreen, finds its sounds and help in the
#     scratch root's share/vekkaro, and ends cleanly on SIGTERM.
# Usage: check-package.sh vekkaro_<version>_<arch>.deb
set -euo pipefail
DEB=$(readlink -f "$1")
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

dpkg-deb -x "$DEB" "$ROOT/root"
PREFIX="$ROOT/root/usr"
APP_ID=$(basename "$(ls "$PREFIX"/share/applications/*.desktop)" .desktop)

echo "== desktop entry and metadata"
desktop-file-validate "$PREFIX/share/applications/$APP_ID.desktop"
grep -qx 'Categories=Utility;Clock;' "$PREFIX/share/applications/$APP_ID.desktop" || fail "Categories"
grep -q '^StartupWMClass=' "$PREFIX/share/applications/$APP_ID.desktop" || fail "StartupWMClass"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$APP_ID.metainfo.xml"

echo "== contents"
for file in bin/vekkaro share/vekkaro/Usage.html share/vekkaro/sounds/Temple.aiff share/vekkaro/sounds/beep.wav \
    share/icons/hicolor/scalable/apps/vekkaro.svg; do
  [ -f "$PREFIX/$file" ] || fail "the package lacks /usr/$file"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$PREFIX/share/icons/hicolor/${size}x${size}/apps/vekkaro.png"
  [ -f "$png" ] || fail "the package lacks the ${size}x${size} icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a ${size}x${size} PNG"
done

echo "== dependencies"
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $DEPENDS"
NAMES=()
IFS=',' read -ra entries <<<"$DEPENDS"
for entry in "${entries[@]}"; do
  name=$(echo "$entry" | sed -e 's/^ *//' -e 's/ *(.*//')
  NAMES+=("$name")
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
    fail "depends on $name, which is not an installed Debian package"
done
# Every library the program links directly comes from a package it depends on.
LIBRARY_CACHE=$(ldconfig -p)
for soname in $(objdump -p "$PREFIX/bin/vekkaro" | awk '/NEEDED/{print $2}'); do
  path=$(awk -v n="$soname" '$1 == n && /x86-64/ {print $NF; exit}' <<<"$LIBRARY_CACHE")
  [ -n "$path" ] || fail "$soname is not on this machine"
  owner=$( (dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null || true) | head -1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no Debian package owns $path"
  printf '%s\n' "${NAMES[@]}" | grep -qxF "$owner" || fail "links $soname (package $owner), which Depends does not name"
done

echo "== the installed program"
HOME_DIR="$ROOT/home"
mkdir -p "$HOME_DIR"
LOG="$ROOT/run.log"
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$HOME_DIR" QT_QPA_PLATFORM=offscreen \
  QT_LOGGING_RULES="vekkaro.files.debug=true" "$PREFIX/bin/vekkaro" >"$LOG" 2>&1 &
PID=$!
for _ in $(seq 1 100); do
  grep -q "Usage.html:" "$LOG" 2>/dev/null && [ -f "$HOME_DIR/Library/Preferences/Vekkaro.plist" ] && break
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -0 "$PID" 2>/dev/null || { cat "$LOG"; fail "the installed program did not keep running"; }
kill -TERM "$PID"
status=0
wait "$PID" || status=$?
cat "$LOG"
[ "$status" -eq 0 ] || fail "the installed program ended with status $status on SIGTERM"
SHARE=$(readlink -f "$PREFIX/share/vekkaro")
grep -qx "vekkaro.files: sounds: $SHARE/sounds" "$LOG" || fail "the installed program did not find its sounds in $SHARE"
grep -qx "vekkaro.files: Usage.html: $SHARE/Usage.html" "$LOG" || fail "the installed program did not find its help in $SHARE"
[ -s "$HOME_DIR/Library/Preferences/Vekkaro/lastRun" ] || fail "the installed program wrote no last-run record"
echo "check-package: $(basename "$DEB") is sound"
