#!/usr/bin/env bash
# Takes the README's screenshot of the event manager under Xvfb with openbox:
# three events (one of them Easter), the weekday meeting selected so the rule
# editor shows its rule. Needs a built tree (BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-test}
OUT=docs/screenshots
mkdir -p "$OUT"

HOME_DIR=$(mktemp -d)
export DISPLAY=${SCREENSHOT_DISPLAY:-:97}
export SPEECHD_ADDRESS=unix_socket:/nonexistent/x
Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
XVFB=$!
VEKKARO=
trap 'kill $VEKKARO $OPENBOX $XVFB 2>/dev/null || true; rm -rf "$HOME_DIR"' EXIT
sleep 1
openbox >/dev/null 2>&1 &
OPENBOX=$!

start() {
  HOME="$HOME_DIR" QT_QPA_PLATFORM=xcb "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
  VEKKARO=$!
  sleep 5
}
window_id() { xdotool search --name "^$1" | head -n 1; }

# The first run writes the settings; then the event manager opens at launch.
start
kill "$VEKKARO"; wait "$VEKKARO" || true
sed -i '/<key>eventManagerWindowOpen<\/key>/{n;s/<false\/>/<true\/>/}' "$HOME_DIR/Library/Preferences/Vekkaro.plist"
"$BUILD_DIR/tests/vekkaro_write_sample_events" "$HOME_DIR/Library/Preferences/Vekkaro/event"
start

# Select the third row, the weekday meeting, from the keyboard.
EVENTS=$(window_id 'Event Manager')
xdotool windowactivate --sync "$EVENTS"
xdotool key --window "$EVENTS" Down Down Down
sleep 1
import -window "$EVENTS" "$OUT/event-manager.png"
echo "Wrote $OUT/event-manager.png"
