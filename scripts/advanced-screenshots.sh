#!/usr/bin/env bash
# Takes the README's screenshots of the advanced alarm sheet (each page) and the
# command builder under Xvfb with openbox, driving the program with the
# keyboard as a user would. Needs a built tree (BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-test}
OUT=docs/screenshots
mkdir -p "$OUT"

HOME_DIR=$(mktemp -d)
export DISPLAY=${SCREENSHOT_DISPLAY:-:96}
export SPEECHD_ADDRESS=unix_socket:/nonexistent/x
Xvfb "$DISPLAY" -screen 0 1024x700x24 >/dev/null 2>&1 &
XVFB=$!
VEKKARO=
trap 'kill $VEKKARO $OPENBOX $XVFB 2>/dev/null || true; rm -rf "$HOME_DIR"' EXIT
sleep 1
openbox >/dev/null 2>&1 &
OPENBOX=$!

start() {
  HOME="$HOME_DIR" QT_QPA_PLATFORM=xcb "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
  VEKKARO=$!
  sleep 4
}
window_id() { xdotool search --name "^$1" | head -n 1; }
shot() { sleep 0.7; import -window "$(window_id "$1")" "$OUT/$2"; echo "Wrote $OUT/$2"; }

# The first run writes the settings; then the simple editor is switched off.
start
kill "$VEKKARO"; wait "$VEKKARO" || true
sed -i '/<key>simpleAlarmsEnabled<\/key>/{n;s/<true\/>/<false\/>/}' "$HOME_DIR/Library/Preferences/Vekkaro.plist"
"$BUILD_DIR/tests/vekkaro_write_sample_alarms" "$HOME_DIR/Library/Preferences/Vekkaro/alarms" 3600
mkdir -p "$HOME_DIR/Wake Up Songs"
start

# Edit the first alarm ("Weekdays"): select it and press Edit.
ALARMS=$(window_id 'Next Alarm Date')
xdotool windowactivate --sync "$ALARMS"
xdotool key --window "$ALARMS" Down Up
xdotool key --window "$ALARMS" Tab Tab space
sleep 1
SHEET=$(window_id 'Alarm$')
xdotool windowactivate --sync "$SHEET"
shot 'Alarm$' advanced-alarm.png
# Dates: add one (it opens for editing) and type another date over it.
xdotool key --window "$SHEET" ctrl+Tab alt+d alt+a
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "12/24/2026 18:00:00"
xdotool key Return
shot 'Alarm$' advanced-dates.png
for page in weekly periodic; do
  xdotool key --window "$SHEET" ctrl+Tab
  shot 'Alarm$' "advanced-$page.png"
done
# Music: choose the song file by typing its path.
xdotool key --window "$SHEET" ctrl+Tab alt+f Tab ctrl+a
xdotool type --delay 10 "$HOME_DIR/Music/Morning Song.mp3"
shot 'Alarm$' advanced-music.png
xdotool key --window "$SHEET" ctrl+Tab

# The command builder: open a folder's items, chosen in the panel by typing its path.
xdotool key --window "$SHEET" alt+e
sleep 1
shot 'Ready-Made Commands' command-builder.png
xdotool key --window "$(window_id 'Ready-Made Commands')" Tab space
sleep 1.5
xdotool type --delay 20 "$HOME_DIR/Wake Up Songs"
xdotool key Return
sleep 1
shot 'Alarm$' advanced-commands.png

# Save, and look for what was typed in the alarms file.
xdotool windowactivate --sync "$(window_id 'Alarm$')" key Return
sleep 1
for typed in "gio open '" "Morning Song.mp3"; do
  grep -qaF "$typed" "$HOME_DIR/Library/Preferences/Vekkaro/alarms" || { echo "not saved: $typed" >&2; exit 1; }
done
echo "Saved the edited alarm"
