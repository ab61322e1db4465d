#!/usr/bin/env bash
# Takes the README's screenshots of the calendar under Xvfb with openbox and a
# compositor (for the desktop calendar's transparency) over a desktop picture
# set with hsetroot: the calendar window with event marks, today and a
# selected day; the date inspector with two times and notes; the desktop
# calendar. Needs a built tree (BUILD_DIR) with vekkaro_write_sample_calendar.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-test}
OUT=docs/screenshots
mkdir -p "$OUT"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

export DISPLAY=${DISPLAY_NUMBER:-:95}
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
sleep 1
if command -v dbus-launch >/dev/null; then eval "$(dbus-launch --sh-syntax)"; fi
# A desktop picture the compositor paints under the translucent calendar.
convert -size 1024x768 -seed 7 plasma:'#6fa8c8'-'#1d3b5a' -blur 0x12 \
  \( -size 1024x768 gradient:'#f6c77a'-'#20324a' -alpha set -channel A -evaluate set 45% +channel \) \
  -composite "$WORK/desktop.png"
hsetroot -fill "$WORK/desktop.png" >/dev/null 2>&1
xcompmgr >/dev/null 2>&1 &
PIDS+=($!)
openbox >/dev/null 2>&1 &
PIDS+=($!)
export QT_QPA_PLATFORM=xcb SPEECHD_ADDRESS=unix_socket:/nonexistent/x ASAN_OPTIONS=detect_leaks=0
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

window_id() { xwininfo -root -tree | grep -F "\"$1\"" | head -n 1 | awk '{print $1}'; }
wait_for_window() {
  for _ in $(seq 1 120); do
    [ -n "$(window_id "$1")" ] && return 0
    sleep 0.5
  done
  echo "no window \"$1\"" >&2
  return 1
}
# x y w h of a window on the screen.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}'
}

# The factory settings, written by a first start.
mkdir -p "$WORK/factory"
HOME=$WORK/factory "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
pid=$!
wait_for_window Clock
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true

# start NAME KEY=VALUE...: a copy of the factory settings with changes and the
# sample calendar and events, and Vekkaro started with it.
start() {
  local name=$1
  shift
  rm -rf "$WORK/$name"
  cp -r "$WORK/factory" "$WORK/$name"
  "$BUILD_DIR/tests/vekkaro_write_sample_calendar" "$WORK/$name/Library/Preferences/Vekkaro"
  python3 - "$WORK/$name/Library/Preferences/Vekkaro.plist" "$@" <<'PY'
import plistlib, struct, sys
path = sys.argv[1]
with open(path, "rb") as f:
    prefs = plistlib.load(f)
def colour(r, g, b, a=1.0):
    return b"VKAR\x01\x08" + struct.pack("<4d", r, g, b, a)
prefs["alarmsWindowIsOpen"] = False
prefs["clockWindowIsOpen"] = False
for item in sys.argv[2:]:
    key, value = item.split("=", 1)
    if value in ("true", "false"):
        prefs[key] = value == "true"
    elif value.startswith("rgb:"):
        prefs[key] = colour(*[float(v) for v in value[4:].split(",")])
    elif value.startswith("float:"):
        prefs[key] = float(value[6:])
    else:
        prefs[key] = value
with open(path, "wb") as f:
    plistlib.dump(prefs, f, sort_keys=False)
PY
  HOME=$WORK/$name "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
  VEKKARO=$!
  PIDS+=("$VEKKARO")
}
stop() {
  kill -TERM "$VEKKARO" 2>/dev/null || true
  wait "$VEKKARO" 2>/dev/null || true
}

# Where a day of this month is in a calendar window of the given geometry: the
# grid's cells, six rows of seven below the caption and the weekday labels.
GRID_TOP=${GRID_TOP:-47}
cell_centre() {  # x y w h day
  local x=$1 y=$2 w=$3 h=$4 day=$5
  local first column row
  first=$(date -d "$(date +%Y-%m-01)" +%w)
  column=$(((first + day - 1) % 7))
  row=$(((first + day - 1) / 7))
  local grid_w=$((w - 12)) grid_h=$((h - GRID_TOP - 6))
  echo $((x + 6 + grid_w * (2 * column + 1) / 14)) $((y + GRID_TOP + grid_h * (2 * row + 1) / 12))
}
today=$(date +%-d)
days=$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%-d)
selected=$(((today - 1 + 3) % days + 1))  # the sample's dentist day

# The ordinary window: today, a selected day, the event marks.
start window isInDesktopMode=false backgroundColor=rgb:0.97,0.96,0.93 backgroundOpacity=float:1.0 \
  selectedDateColor=rgb:0.95,0.55,0.1
wait_for_window Calendar && sleep 3
id=$(window_id Calendar)
read -r wx wy ww wh < <(geometry_of "$id")
read -r cx cy < <(cell_centre "$wx" "$wy" "$ww" "$wh" "$selected")
xdotool mousemove "$cx" "$cy" click 1
sleep 1.5
import -frame -window "$id" "$OUT/calendar-window.png"

# The date inspector: a double click on today.
read -r cx cy < <(cell_centre "$wx" "$wy" "$ww" "$wh" "$today")
xdotool mousemove "$cx" "$cy" click --repeat 2 --delay 80 1
wait_for_window "Date Inspector" && sleep 2
import -frame -window "$(window_id "Date Inspector")" "$OUT/date-inspector.png"
stop

# The desktop calendar over the desktop picture, a day selected.
start desktop isInDesktopMode=true desktop_cal="{{60, 330}, {301, 246}}"
wait_for_window "Desktop Calendar" && sleep 3
id=$(window_id "Desktop Calendar")
read -r wx wy ww wh < <(geometry_of "$id")
read -r cx cy < <(cell_centre "$wx" "$wy" "$ww" "$wh" "$selected")
xdotool mousemove "$cx" "$cy" click 1
xdotool mousemove 900 700
sleep 1.5
import -window root -crop "$((ww + 80))x$((wh + 80))+$((wx - 40))+$((wy - 40))" +repage "$OUT/desktop-calendar.png"
stop

echo "Wrote the calendar screenshots to $OUT"
