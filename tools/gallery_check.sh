#!/bin/bash
# Checks the widget gallery in a real window under Xvfb, driven by xdotool like a player:
# types a name (with Chinese characters, past its limit) into the text input, drags the volume
# slider, and chooses a dropdown entry.
# The game writes what happened to its log (log.txt in the data directory); this script adds
# its own verdict lines ("gallery_check: ...") to the same log and reads them back.
#
#   tools/gallery_check.sh [path/to/meadow-choir] [--screenshots DIR]
#
# Exits 0 when every step was seen in the log, 1 when one was not, 2 when it could not run.
# Needs xvfb-run and xdotool (and python3 for tools/x11_keys.py); the test suite runs it as
# GalleryScene.TypingDraggingAndChoosingWorkInARealWindow, skipped where those are missing.
set -u

GAME="${MC_GAME:-}"
SHOTS=""
while [ $# -gt 0 ]; do
    case "$1" in
        --screenshots) SHOTS="$2"; shift 2 ;;
        *) GAME="$1"; shift ;;
    esac
done
HERE="$(cd "$(dirname "$0")/.." && pwd)"
CHECK_NAME=gallery_check
. "$HERE/tools/check_common.sh"
mc_find_game_and_tools "$HERE"
if [ -n "$SHOTS" ]; then
    mkdir -p "$SHOTS" && SHOTS="$(cd "$SHOTS" && pwd)"
fi

DATA="$(mktemp -d "${TMPDIR:-/tmp}/gallery-check-XXXXXX")"
export GAME DATA SHOTS HERE

# Everything that needs the display runs inside one xvfb-run.
INNER='
set -u
touch "$DATA/started"
LOG="$DATA/log.txt"
say() { echo "gallery_check: $*" >> "$LOG"; echo "gallery_check: $*"; }
# A real X11 window even when the caller runs headless (the test suite sets offscreen video).
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$GAME" --windowed --scene gallery --data-dir "$DATA" > "$DATA/stdout.txt" 2>&1 &
PID=$!
trap "kill $PID 2>/dev/null; wait $PID 2>/dev/null" EXIT

# Waits (up to $2 tenths of a second) for a log line matching the pattern $1.
wait_for() {
    for _ in $(seq 1 "${2:-100}"); do
        grep -q -- "$1" "$LOG" 2>/dev/null && return 0
        kill -0 $PID 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# "x y w h" of the last logged rectangle of a widget.
# How many log lines match the pattern $1.
count_of() { grep -c -- "$1" "$LOG" 2>/dev/null || true; }
# Waits (up to $3 tenths of a second) until more than $2 log lines match the pattern $1.
wait_more() {
    for _ in $(seq 1 "${3:-100}"); do
        [ "$(count_of "$1")" -gt "$2" ] && return 0
        kill -0 $PID 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
rect_of() { grep -- "gallery: $1 " "$LOG" | tail -n 1 | sed "s/.*gallery: $1 //"; }
centre() { set -- $1; echo "$(( $1 + $3 / 2 )) $(( $2 + $4 / 2 ))"; }
shot() { [ -n "$SHOTS" ] && command -v import >/dev/null && import -window "$WID" "$SHOTS/$1"; }

if ! wait_for "gallery: ready" 600; then
    echo "gallery_check: the gallery did not come up"; cat "$DATA/stdout.txt"; exit 2
fi
WID="$(timeout 20 xdotool search --sync --onlyvisible --name "Meadow Choir" | head -n 1)"
[ -n "$WID" ] || { echo "gallery_check: no game window"; exit 2; }
timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
sleep 1.5
shot gallery_overview.png
FAIL=0

# 1. Type a name: click into the field, wait until it has the keyboard, then type.
#    The Chinese characters get keys of their own first (see tools/x11_keys.py): xdotool
#    would otherwise map each to a spare key only for its press, which a game that reads the
#    press late on a busy machine sees as another character. Without python3 they are typed
#    slowly instead, which only narrows that race.
CJK_DELAY=60
python3 "$HERE/tools/x11_keys.py" "小鸭们好呀朋友" || CJK_DELAY=500
read -r X Y <<< "$(centre "$(rect_of "rect name")")"
xdotool mousemove --window "$WID" "$X" "$Y" click 1
wait_for "gallery: name focused" 100 || { say "name field not focused"; FAIL=1; }
xdotool type --delay 120 "Pip "
xdotool type --delay $CJK_DELAY "小鸭"
if wait_for "gallery: name=Pip 小鸭$" 150; then say "name ok"; else say "name FAILED"; FAIL=1; fi
# Up to the limit of 16 characters (22 bytes), then two more that must not be taken; the
# Backspace after them shows that the game has read every key before it.
FULL="Pip 小鸭们好呀朋友abcde"
xdotool type --delay $CJK_DELAY "们好呀朋友"
xdotool type --delay 120 "abcdefg"
xdotool key BackSpace
if ! wait_for "gallery: name=${FULL%e}$" 150; then
    say "name limit FAILED (last: $(grep "gallery: name=" "$LOG" | tail -n 1 | sed "s/.*name=//"))"
    FAIL=1
elif ! grep -q "gallery: name=${FULL}$" "$LOG" || grep -q "gallery: name=${FULL}." "$LOG"; then
    say "name limit FAILED (16 characters not taken exactly)"; FAIL=1
else
    xdotool type e
    if wait_for "gallery: name=${FULL}$" 50; then say "name limit ok"; else say "name limit FAILED"; FAIL=1; fi
fi

# 2. Drag the slider from a quarter of its track to its far right end, in six moves; each
#    move waits for the value it makes (however slowly the game runs).
read -r SX SY SW SH <<< "$(rect_of "rect slider")"
Y=$(( SY + SH / 2 ))
SEEN=$(count_of "gallery: slider=")
xdotool mousemove --window "$WID" $(( SX + SW / 4 )) "$Y" mousedown 1
wait_more "gallery: slider=" "$SEEN" 50
for step in 1 2 3 4 5 6; do
    SEEN=$(count_of "gallery: slider=")
    xdotool mousemove --window "$WID" $(( SX + SW / 4 + step * SW / 8 )) "$Y"
    wait_more "gallery: slider=" "$SEEN" 50
done
xdotool mouseup 1
MOVES=$(count_of "gallery: slider=")
if wait_for "gallery: slider=1.00" 50 && [ "$MOVES" -ge 4 ]; then
    say "slider ok ($MOVES changes)"
else
    say "slider FAILED ($MOVES changes)"; FAIL=1
fi
shot gallery_typed.png

# 3. Open the resolution dropdown and choose its first entry.
read -r X Y <<< "$(centre "$(rect_of "rect dropdown")")"
xdotool mousemove --window "$WID" "$X" "$Y" click 1
if wait_for "gallery: item 0 " 100; then
    sleep 0.3
    shot gallery_dropdown.png
    read -r X Y <<< "$(centre "$(rect_of "item 0")")"
    xdotool mousemove --window "$WID" "$X" "$Y" click 1
fi
if wait_for "gallery: dropdown=0 1280 x 720" 100; then say "dropdown ok"; else say "dropdown FAILED"; FAIL=1; fi

# 4. A toast, for the picture.
read -r X Y <<< "$(centre "$(rect_of "rect toast")")"
xdotool mousemove --window "$WID" "$X" "$Y" click 1
sleep 0.6
shot gallery_toast.png

if [ $FAIL -eq 0 ]; then say "PASS"; else say "FAIL"; fi
exit $FAIL
'
mc_run_in_xvfb 1600x900 "$INNER"
RC=$?
LOG="$DATA/log.txt"
# The verdict as the game's log holds it.
if [ -f "$LOG" ]; then
    grep "gallery_check:" "$LOG" | sed 's/^/log: /'
    if [ $RC -eq 0 ] && ! grep -q "gallery_check: PASS" "$LOG"; then RC=1; fi
fi
rm -rf "$DATA"
exit $RC
