#!/usr/bin/env bash
# Takes the README's screenshots of the clocks and timers under Xvfb with
# openbox, a compositor (for the clock's transparency) and tint2 (a tray):
# the desktop clock in its four shapes, the tray icon with its menu, the
# kitchen timer and the stopwatch. Needs a built tree (BUILD_DIR).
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

export DISPLAY=${DISPLAY_NUMBER:-:96}
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
sleep 1
if command -v dbus-launch >/dev/null; then eval "$(dbus-launch --sh-syntax)"; fi
# The compositor shows what the clock leaves clear over its grey desktop.
xcompmgr >/dev/null 2>&1 &
PIDS+=($!)
openbox >/dev/null 2>&1 &
PIDS+=($!)
cat >"$WORK/tint2rc" <<'RC'
rounded = 0
border_width = 0
background_color = #1e2430 100
border_color = #000000 0
panel_items = TSC
panel_size = 100% 40
panel_position = bottom center horizontal
panel_background_id = 1
taskbar_mode = single_desktop
task_text = 1
task_icon = 1
task_font_color = #ffffff 90
systray_padding = 6 4 6
systray_icon_size = 32
time1_format = %H:%M
clock_font_color = #ffffff 90
RC
tint2 -c "$WORK/tint2rc" >/dev/null 2>&1 &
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

# The factory settings, written by a first start.
mkdir -p "$WORK/factory"
HOME=$WORK/factory "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
pid=$!
wait_for_window Clock
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true

# A border image: a warm gradient, in the program's archive form of an image.
convert -size 96x96 gradient:'#f3c26b'-'#8a3b12' -swirl 120 "$WORK/border.png"

# start NAME KEY=VALUE...: a copy of the factory settings with changes, and
# Vekkaro started with it.
start() {
  local name=$1
  shift
  rm -rf "$WORK/$name"
  cp -r "$WORK/factory" "$WORK/$name"
  python3 - "$WORK/$name/Library/Preferences/Vekkaro.plist" "$WORK/border.png" "$@" <<'PY'
import plistlib, struct, sys
path, border = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    prefs = plistlib.load(f)
def colour(r, g, b, a=1.0):
    return b"VKAR\x01\x08" + struct.pack("<4d", r, g, b, a)
def image(png_path):
    png = open(png_path, "rb").read()
    return b"VKAR\x01\x09" + struct.pack("<ddQ", 96, 96, len(png)) + png
prefs["alarmsWindowIsOpen"] = False
for item in sys.argv[3:]:
    key, value = item.split("=", 1)
    if value in ("true", "false"):
        prefs[key] = value == "true"
    elif value.startswith("rgb:"):
        prefs[key] = colour(*[float(v) for v in value[4:].split(",")])
    elif value == "image:border":
        prefs[key] = image(border)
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
# The clock's window from the root, with the background around it.
shoot_clock() {  # file
  local id geometry
  id=$(window_id Clock)
  geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print w+24 "x" h+24 "+" x-12 "+" y-12}')
  import -window root -crop "$geometry" +repage "$1"
}

start oval
wait_for_window Clock && sleep 3
shoot_clock "$OUT/clock-oval.png"
stop

start rectangle clockShape=Rectangle borderColor=rgb:0.1,0.45,0.2 interiorColor=rgb:1,0.98,0.85 \
  interiorOpacity=float:0.85 shouldDisplaySeconds=false clk_win="{{25, 600}, {213, 120}}"
wait_for_window Clock && sleep 3
shoot_clock "$OUT/clock-rectangle.png"
stop

start rounded clockShape="Rounded Rectangle" borderColor=rgb:0.45,0.2,0.6 shouldDisplayMilitaryStyle=true \
  shouldDisplayResizeBox=true timeColor=rgb:0.2,0.05,0.3
wait_for_window Clock && sleep 3
shoot_clock "$OUT/clock-rounded-rectangle.png"
stop

start diamond clockShape=Diamond borderColorEnabled=false borderImageEnabled=true borderImage=image:border \
  borderOpacity=float:0.95 interiorOpacity=float:0.8 clk_win="{{25, 560}, {300, 160}}"
wait_for_window Clock && sleep 3
shoot_clock "$OUT/clock-diamond-image-border.png"
stop

# The tray icon shows the time; its menu starts with today's date.
start tray clockWindowIsOpen=false
sleep 8
# The icon: the application's small window inside the panel.
read -r tx ty tw < <(xwininfo -root -tree | grep -F '"Vekkaro": ("vekkaro"' |
  awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) {split($i, s, "x"); w = s[1] + 0}
        split($NF, p, "+"); if (w > 4 && w <= 64) print p[2], p[3], w}' | head -n 1)
xdotool mousemove $((tx + tw / 2)) $((ty + tw / 2)) click 3
sleep 2
import -window root -crop 430x290+594+478 +repage "$OUT/tray-menu.png"
xdotool key Escape
stop

# The kitchen timer counting down from five minutes.
start kitchen kitchenWindowOpen=true clockWindowIsOpen=false
wait_for_window "Kitchen Timer" && sleep 2
id=$(window_id "Kitchen Timer")
# Focus starts in the hours; five minutes, then Start.
xdotool windowactivate --sync "$id" key Tab
xdotool type 5
xdotool key Tab Tab space
sleep 3.5
import -frame -window "$id" "$OUT/kitchen-timer.png"
stop

# The stopwatch, running.
start stopwatch stopWatchWindowOpen=true clockWindowIsOpen=false
wait_for_window Stopwatch && sleep 2
id=$(window_id Stopwatch)
# Start: the right-hand button under the digits.
eval "$(xwininfo -id "$id" | awk '/Width/ {print "w=" $2} /Height/ {print "h=" $2}')"
xdotool mousemove --window "$id" $((w - 52)) $((h - 24)) click 1
sleep 3.3
import -frame -window "$id" "$OUT/stopwatch.png"
stop

echo "Wrote the clock and timer screenshots to $OUT"
