#!/usr/bin/env bash
# Takes the README's screenshots of the preferences window (each page) under
# Xvfb with openbox and a compositor, driving the program with the keyboard
# alone as a user would; then changes three settings of three components
# (the clock's shape, the message font, the kitchen timer's font), checks
# that the clock changed at once on the screen, ends the program with
# SIGTERM and checks the settings file. Needs a built tree (BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-test}
OUT=docs/screenshots
mkdir -p "$OUT"

HOME_DIR=$(mktemp -d)
export DISPLAY=${SCREENSHOT_DISPLAY:-:95}
export SPEECHD_ADDRESS=unix_socket:/nonexistent/x ASAN_OPTIONS=detect_leaks=0
export XDG_RUNTIME_DIR=$HOME_DIR/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
VEKKARO=
trap 'kill $VEKKARO $OPENBOX $COMPOSITOR $XVFB 2>/dev/null || true; rm -rf "$HOME_DIR"' EXIT
sleep 1
xcompmgr >/dev/null 2>&1 &
COMPOSITOR=$!
openbox >/dev/null 2>&1 &
OPENBOX=$!

window_id() { xdotool search --name "^$1" | head -n 1; }
wait_for_window() {
  for _ in $(seq 1 120); do
    [ -n "$(window_id "$1")" ] && return 0
    sleep 0.5
  done
  echo "no window \"$1\"" >&2
  return 1
}
shot() { sleep 0.8; import -window "$(window_id "$1")" "$OUT/$2"; echo "Wrote $OUT/$2"; }
# The colour of one pixel of the screen, as ImageMagick writes it.
pixel() { import -window root -crop "1x1+$1+$2" +repage txt:- | tail -n 1 | awk '{print $3}'; }
setting() {  # key: its value in the settings file
  python3 -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb")).get(sys.argv[2]))' \
    "$HOME_DIR/Library/Preferences/Vekkaro.plist" "$1"
}

HOME="$HOME_DIR" QT_QPA_PLATFORM=xcb "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
VEKKARO=$!
wait_for_window 'Next Alarm Date'
wait_for_window 'Clock'
sleep 2

# Preferences… from the alarm window's menu, by its shortcut.
xdotool windowactivate --sync "$(window_id 'Next Alarm Date')"
xdotool key ctrl+comma
wait_for_window 'Vekkaro Preferences'
PANEL=$(window_id 'Vekkaro Preferences')
xdotool windowactivate --sync "$PANEL"
for page in tray-icon desktop-clock calendar alarms at-launch timers alarm-editor; do
  shot 'Vekkaro Preferences' "preferences-$page.png"
  xdotool key ctrl+Tab
done

# The clock's shape, on its page: an oval leaves the window's corner clear, a
# rectangle paints it.
eval "$(xwininfo -id "$(window_id 'Clock')" | awk '/Absolute upper-left X/ {print "cx=" $4} /Absolute upper-left Y/ {print "cy=" $4}')"
before=$(pixel $((cx + 3)) $((cy + 3)))
xdotool key ctrl+Tab alt+h Down
sleep 1.5
after=$(pixel $((cx + 3)) $((cy + 3)))
# The message font on the Alarms page, the kitchen timer's font on Timers.
xdotool key ctrl+Tab ctrl+Tab alt+t Down
xdotool key ctrl+Tab ctrl+Tab alt+f Down
sleep 0.5

kill -TERM "$VEKKARO"
wait "$VEKKARO" || { echo "Vekkaro did not end cleanly" >&2; exit 1; }
VEKKARO=
failed=0
[ "$before" != "$after" ] || { echo "the clock did not change on the screen ($before)" >&2; failed=1; }
[ "$(setting clockShape)" = Rectangle ] || { echo "clockShape: $(setting clockShape)" >&2; failed=1; }
for key in messageFont kitchenFontName; do
  [ "$(setting $key)" != Times-Bold ] || { echo "$key unchanged" >&2; failed=1; }
done
echo "clock corner $before -> $after; clockShape=$(setting clockShape) messageFont=$(setting messageFont) kitchenFontName=$(setting kitchenFontName)"
[ $failed -eq 0 ] && echo "The three changes showed at once and are in the settings file."
exit $failed
