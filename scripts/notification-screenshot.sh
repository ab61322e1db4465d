#!/usr/bin/env bash
# Takes the README's picture of an alarm as a desktop notification: the built
# program (offscreen) posts it to dunst on Xvfb over a private session bus,
# then dunst's context menu (`dunstctl context`, shown with dmenu) lists its
# two actions, Snooze and Stop. Needs a built tree (BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-test}
OUT=docs/screenshots
mkdir -p "$OUT"
WORK=$(mktemp -d)
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR/Library/Preferences/Vekkaro"
"$BUILD_DIR/tests/vekkaro_write_sample_alarms" "$HOME_DIR/Library/Preferences/Vekkaro/alarms" 4

DISPLAY_NUMBER=${DISPLAY_NUMBER:-96}
export DISPLAY=:$DISPLAY_NUMBER
Xvfb "$DISPLAY" -screen 0 900x300x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$WORK/bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$WORK/bus")
BUS=$(sed -n 2p "$WORK/bus")
cleanup() { kill ${VEKKARO:-} ${DUNST:-} "$BUS" "$XVFB" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
sleep 1
xsetroot -solid '#3a4a5a'
cat >"$WORK/dunstrc" <<CONFIG
[global]
    font = DejaVu Sans 11
    width = 380
    offset = 20x20
    padding = 12
    horizontal_padding = 12
    frame_width = 2
    icon_position = left
    min_icon_size = 48
    max_icon_size = 48
    show_indicators = no
    dmenu = /usr/bin/dmenu -b -l 2 -p Vekkaro: -fn "DejaVu Sans-12"
[urgency_critical]
    background = "#fdf6e3"
    foreground = "#222222"
    frame_color = "#c0392b"
    timeout = 0
CONFIG
dunst -config "$WORK/dunstrc" >/dev/null 2>&1 &
DUNST=$!
sleep 1
env -u DISPLAY HOME="$HOME_DIR" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
VEKKARO=$!
sleep ${WAIT_SECONDS:-8}
dunstctl context &
sleep 2
import -window root png:- | convert - -alpha off "$OUT/alarm-notification.png"
xdotool key Escape || true
echo "Wrote $OUT/alarm-notification.png"
