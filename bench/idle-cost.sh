#!/usr/bin/env bash
# What a clock left running costs: starts Vekkaro under Xvfb (openbox, and
# tint2 for a tray) with a temporary HOME whose preferences open the desktop
# clock with seconds and turn the tray clock on, lets it settle, then counts
# over MEASURE seconds the context switches of the whole process (every
# thread, from /proc/<pid>/task/*/status) and its CPU time. Then the same with
# the desktop clock's seconds and flashing off, and for `xclock -update 1`.
# Goal: at most 1.2 wake-ups a second and no more CPU than xclock; without
# seconds, at most one wake-up a minute from the clocks.
#
#   bash bench/idle-cost.sh            # BUILD_DIR (build-bench, Release) is built when missing
#   MEASURE=60 SETTLE=15 bash bench/idle-cost.sh
#
# A benchmark, not a test: it prints figures and fails only when it cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
MEASURE=${MEASURE:-60}
SETTLE=${SETTLE:-15}
DISPLAY_NUMBER=${DISPLAY_NUMBER:-:93}

if [ ! -x "$BUILD_DIR/vekkaro" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEKKARO_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target vekkaro >/dev/null
fi
for tool in Xvfb openbox tint2 xclock python3 pulseaudio; do
  command -v "$tool" >/dev/null || { echo "idle-cost: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 2; }
done

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${XDG_RUNTIME_DIR:-}" ] && pulseaudio --kill >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A desktop much like a person's: a window manager, a tray and a sound server.
export DISPLAY=$DISPLAY_NUMBER
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
sleep 1
openbox >/dev/null 2>&1 &
PIDS+=($!)
tint2 >/dev/null 2>&1 &
PIDS+=($!)
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
pulseaudio -D --exit-idle-time=-1 -n --load="module-null-sink sink_name=bench_null" \
  --load=module-native-protocol-unix >/dev/null 2>&1 || true
export QT_QPA_PLATFORM=xcb
sleep 1

# Settings: the factory ones, written by a first start, then changed.
prepare_home() {  # home seconds flash
  local home=$1
  mkdir -p "$home"
  HOME=$home "$BUILD_DIR/vekkaro" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  python3 - "$home/Library/Preferences/Vekkaro.plist" "$2" "$3" <<'PY'
import os, plistlib, sys
path, seconds, flash = sys.argv[1], sys.argv[2] == "1", sys.argv[3] == "1"
with open(path, "rb") as f:
    prefs = plistlib.load(f)
prefs.update({"alarmsWindowIsOpen": os.environ.get("ALARMS_WINDOW", "1") == "1", "clockWindowIsOpen": True, "shouldDisplaySeconds": seconds, "shouldFlashSeparator": flash,
              "shouldDisplayDockedTime": True, "shouldRemoveAppIconFromDock": False})
with open(path, "wb") as f:
    plistlib.dump(prefs, f, sort_keys=False)
PY
}

# switches (voluntary + involuntary, every thread) and CPU ticks of a process
sample() {
  local pid=$1 switches=0 n
  for status in /proc/"$pid"/task/*/status; do
    n=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s + 0}' "$status" 2>/dev/null || echo 0)
    switches=$((switches + n))
  done
  local ticks
  ticks=$(sed 's/^.*) //' /proc/"$pid"/stat | awk '{print $12 + $13}')
  echo "$switches $ticks"
}

per_thread() {
  local pid=$1
  for task in /proc/"$pid"/task/*; do
    printf '%s %s %s\n' "$(basename "$task")" "$(tr ' ' '_' <"$task/comm")" \
      "$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s + 0}' "$task/status")"
  done 2>/dev/null
}

HZ=$(getconf CLK_TCK)
measure() {  # label command...
  local label=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  PIDS+=("$pid")
  sleep "$SETTLE"
  local before after threads_before
  before=$(sample "$pid")
  threads_before=$(per_thread "$pid")
  sleep "$MEASURE"
  after=$(sample "$pid")
  local threads_after
  threads_after=$(per_thread "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  read -r s0 t0 <<<"$before"
  read -r s1 t1 <<<"$after"
  # Threads that ended meanwhile take their counts with them: count the
  # threads alive at the end, each from its first sample (or from zero).
  s0=0
  s1=$(join -a 2 <(echo "$threads_before" | sort) <(echo "$threads_after" | sort) 2>/dev/null |
    awk 'NF == 5 {s += $5 - $3} NF == 3 {s += $3} END {print s + 0}')
  python3 - "$label" "$s0" "$s1" "$t0" "$t1" "$HZ" "$MEASURE" <<'PY'
import sys
label, s0, s1, t0, t1, hz, seconds = sys.argv[1], *map(float, sys.argv[2:])
print(f"{label}: {(s1 - s0) / seconds:.2f} wake-ups/s ({int(s1 - s0)} context switches), "
      f"CPU {(t1 - t0) / hz:.2f} s in {seconds:.0f} s")
PY
  echo "$label per thread (switches in the window):"
  join -a 2 <(echo "$threads_before" | sort) <(echo "$threads_after" | sort) 2>/dev/null |
    awk 'NF == 5 {d = $5 - $3; name = $4} NF == 3 {d = $3; name = $2 " (new)"} {if (d > 0) printf "    %-24s %d\n", name, d}' |
    sort -k2 -nr | head -n 12
  echo "$(((s1 - s0))) $(((t1 - t0)))" >"$WORK/$label.figures"
}

prepare_home "$WORK/home-seconds" 1 0
prepare_home "$WORK/home-minutes" 0 0

echo "Measuring ${MEASURE} s after ${SETTLE} s to settle, on $(nproc) cores."
measure vekkaro-seconds env HOME="$WORK/home-seconds" "$BUILD_DIR/vekkaro"
measure vekkaro-minutes env HOME="$WORK/home-minutes" "$BUILD_DIR/vekkaro"
measure xclock xclock -update 1

read -r vs vt <"$WORK/vekkaro-seconds.figures"
read -r xs xt <"$WORK/xclock.figures"
python3 - "$vs" "$vt" "$xs" "$xt" <<'PY'
import sys
vs, vt, xs, xt = map(float, sys.argv[1:])
ratio = lambda a, b: f"{a / b:.2f}" if b else ("1.00" if a == 0 else "inf")
print(f"vekkaro (seconds) / xclock: wake-ups {ratio(vs, xs)}, CPU {ratio(vt, xt)}")
PY
