#!/bin/bash
# A new player's first minutes in a real window under Xvfb (1920 x 1080), with or without a
# window manager: the first start opens a window (not a full screen) whose drawn size is
# the window's own, and the screen shows in it the whole frame the game drew (the menu
# whole, compared by tools/same_picture.py); F11 goes full screen and back, each choice
# kept in settings.json; a click on the Play button where the player sees it starts the
# game (windowed and full screen); closing the window and the desktop's quit request
# (SIGTERM) write save.json; a window the player resized opens at that size next time.
#
#   tools/display_check.sh [none|openbox] [path/to/meadow-choir] [SHOT_DIR]
#
# Every step waits on the game's own log lines (no fixed sleeps where a line can be waited
# for). With SHOT_DIR, pictures of the X screen (tools/x11_shot.py) are kept there.
# Exits 0 when every step held, 1 when one did not, 2 when it could not run (no game binary,
# no xvfb-run/xdotool, no window manager when one was asked for).
set -u

WM="${1:-none}"
GAME="${2:-${MC_GAME:-}}"
SHOTS="${3:-}"
HERE="$(cd "$(dirname "$0")/.." && pwd)"
CHECK_NAME=display_check
. "$HERE/tools/check_common.sh"
mc_find_game_and_tools "$HERE"
if [ "$WM" != none ] && ! command -v "$WM" >/dev/null; then
    echo "display_check: the window manager $WM is not installed" >&2
    exit 2
fi
command -v python3 >/dev/null || { echo "display_check: python3 is missing" >&2; exit 2; }

DATA="$(mktemp -d "${TMPDIR:-/tmp}/display-check-XXXXXX")"
trap 'rm -rf "$DATA"' EXIT
export GAME DATA WM HERE SHOTS

INNER='
set -u
touch "$DATA/started"
LOG="$DATA/log.txt"
FAIL=0
say() { echo "display_check[$WM]: $*"; }
check() {  # check "what" actual expected
    if [ "$2" = "$3" ]; then say "$1: $2 ok"; else say "$1: $2, want $3 FAILED"; FAIL=1; fi
}
if [ "$WM" != none ]; then
    "$WM" >/dev/null 2>&1 &
    # The manager announces itself on the root window; wait for it before the game maps.
    for _ in $(seq 1 100); do
        python3 - <<PY 2>/dev/null && break
import ctypes, sys
x = ctypes.CDLL("libX11.so.6"); x.XOpenDisplay.restype = ctypes.c_void_p
d = x.XOpenDisplay(None); x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
sys.exit(0 if x.XInternAtom(ctypes.c_void_p(d), b"_NET_SUPPORTING_WM_CHECK", 1) else 1)
PY
        sleep 0.1
    done
fi

start_game() {
    : > "$DATA/stdout.txt"
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$DATA" "$@" \
        >> "$DATA/stdout.txt" 2>&1 &
    PID=$!
}
lines() { local n; n="$(grep -c -- "$1" "$LOG" 2>/dev/null)"; echo "${n:-0}"; }
# Waits (up to $3 tenths of a second, 300 by default) until the log holds more than $2
# lines with $1.
wait_log() {
    for _ in $(seq 1 "${3:-300}"); do
        [ "$(lines "$1")" -gt "$2" ] && return 0
        kill -0 $PID 2>/dev/null || { [ "$(lines "$1")" -gt "$2" ]; return; }
        sleep 0.1
    done
    return 1
}
last_screen() { grep "Screen: " "$LOG" | tail -n 1 | sed "s/.*Screen: //; s/ x /x/"; }
geometry() { xdotool getwindowgeometry "$WID" | sed -n "s/.*Geometry: //p"; }
# Waits until the window has the size $1 (the X server carries a resize out a little later).
wait_geometry() {
    [ -n "${DEBUG:-}" ] && echo "wait_geometry $1 now $(geometry) wid $WID" >&2
    for _ in $(seq 1 100); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
setting() { python3 -c "import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], \"-\"))" "$DATA/settings.json" "$1" 2>/dev/null; }
shot() { [ -n "$SHOTS" ] && python3 "$HERE/tools/x11_shot.py" "$SHOTS/display_${WM}_$1.png" >/dev/null; }
# A click where the player sees the Play button: the middle of the window, 65% down.
click_play() {
    local g w h
    g="$(geometry)"; w="${g%x*}"; h="${g#*x}"
    xdotool mousemove --window "$WID" $((w / 2)) $((h * 65 / 100)) click 1
}
gone() { for _ in $(seq 1 300); do kill -0 $PID 2>/dev/null || return 0; sleep 0.1; done; return 1; }

# ---- 1. The first start: a window, drawn at its own size ----
# A picture of a frame of the menu as the game drew it, to hold against the screen.
echo "6.0 screenshot $DATA/first_frame.png" > "$DATA/first_frame.txt"
start_game --script "$DATA/first_frame.txt"
if ! wait_log "Main menu: ready" 0 600; then say "the menu did not come up"; cat "$DATA/stdout.txt"; exit 1; fi
WID="$(timeout 20 xdotool search --sync --onlyvisible --name "Meadow Choir" | head -n 1)"
[ -n "$WID" ] || { say "no game window"; exit 1; }
check "first start window" "$(geometry)" "1280x720"
check "first start drawn size" "$(last_screen)" "$(geometry)"
check "first start mode (3: a window)" "$(setting Screen.FullScreenMode)" "3"
shot first_start
# What the screen shows of the window is the whole frame the game drew (at the window size,
# neither cropped nor in a corner): the whole menu, as the player sees it.
for _ in $(seq 1 200); do [ -s "$DATA/first_frame.png" ] && break; sleep 0.1; done
POS="$(xdotool getwindowgeometry "$WID" | sed -n "s/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p")"
if [ -s "$DATA/first_frame.png" ] && python3 "$HERE/tools/x11_shot.py" "$DATA/screen.png" >/dev/null; then
    # shellcheck disable=SC2086
    same="$(python3 "$HERE/tools/same_picture.py" "$DATA/screen.png" $POS "$DATA/first_frame.png")"
    check "first start picture (the whole menu in the window)" "$?" "0"
    say "$same (window at $POS)"
    [ -n "$SHOTS" ] && cp "$DATA/first_frame.png" "$SHOTS/display_${WM}_first_frame.png"
else
    say "first start picture: no picture of the frame or of the screen FAILED"; FAIL=1
fi

# ---- 2. F11: full screen and back, kept ----
xdotool windowfocus --sync "$WID" 2>/dev/null || true
n="$(lines "Display: full screen")"
xdotool key --window "$WID" F11
wait_log "Display: full screen" "$n" || say "F11 was not taken"
wait_geometry 1920x1080
check "F11 window" "$(geometry)" "1920x1080"
wait_log "Screen: 1920 x 1080" 0 100
check "F11 drawn size" "$(last_screen)" "1920x1080"
check "F11 kept" "$(setting Screen.FullScreenMode)" "1"
shot full_screen
n="$(lines "Display: window")"
xdotool key --window "$WID" F11
wait_log "Display: window" "$n" || say "the second F11 was not taken"
wait_geometry 1280x720
check "F11 again window" "$(geometry)" "1280x720"
check "F11 again kept" "$(setting Screen.FullScreenMode)" "3"
n="$(lines "Display: full screen")"
# Held as a player holds it, over several frames.
xdotool keydown alt; sleep 0.2; xdotool key Return; sleep 0.2; xdotool keyup alt
wait_log "Display: full screen" "$n" || say "Alt+Enter was not taken"
wait_geometry 1920x1080
check "Alt+Enter window" "$(geometry)" "1920x1080"

# ---- 3. A click on the Play button where it is seen (full screen) starts the game ----
wait_log "Screen: 1920 x 1080" 0 100
click_play
if wait_log "初始化完成" 0 600; then say "click on Play: the game started ok"; else say "click on Play: the game did not start FAILED"; FAIL=1; fi
check "menu still in one piece" "$(lines "Main menu: loading the game")" "1"
# The loading cover stays until the first view of the game is drawn whole.
wait_log "Loading cover: the scene is ready" 0 600 || say "the loading cover did not go"
shot game_full_screen
# F11 in the game: back to the window, and a light save.
n="$(lines "Saved game data!")"
xdotool key --window "$WID" F11
if wait_log "Saved game data!" "$n"; then say "F11 in the game saves ok"; else say "F11 in the game did not save FAILED"; FAIL=1; fi
wait_geometry 1280x720

# ---- 4. The close button writes a light save before the game ends ----
rm -f "$DATA/save.json"
python3 "$HERE/tools/x11_close.py" "$WID"
if gone; then wait $PID; RC=$?; else say "the game did not end on close FAILED"; kill $PID; exit 1; fi
check "close exit code" "$RC" "0"
check "close left save.json" "$([ -s "$DATA/save.json" ] && echo yes || echo no)" "yes"

# ---- 5. A resized window is remembered; the desktop quit request saves too ----
# Each start keeps the last runs aside and begins a fresh log.txt.
start_game --scene game
wait_log "初始化完成" 0 600 || { say "the second start did not come up"; exit 1; }
WID="$(timeout 20 xdotool search --sync --onlyvisible --name "Meadow Choir" | head -n 1)"
wait_geometry 1280x720
check "second start window" "$(geometry)" "1280x720"
# As a player drags the corner of the window (the X server carries it out at once without a
# window manager; with one, the manager does).
# A window manager still placing the new window may undo an early request: ask again until
# the game itself says it draws at the new size.
for _ in 1 2 3 4 5; do
    xdotool windowsize "$WID" 1000 640
    wait_geometry 1000x640 && wait_log "Screen: 1000 x 640" 0 50 && break
done
check "resized drawn size" "$(last_screen)" "1000x640"
rm -f "$DATA/save.json"
kill -TERM $PID
if gone; then wait $PID; RC=$?; else say "the game did not end on SIGTERM FAILED"; kill -9 $PID; exit 1; fi
check "quit request exit code" "$RC" "0"
check "quit request left save.json" "$([ -s "$DATA/save.json" ] && echo yes || echo no)" "yes"
check "resized width kept" "$(setting Screen.Width)" "1000"
check "resized height kept" "$(setting Screen.Height)" "640"
start_game --scene game
wait_log "初始化完成" 0 600 || { say "the third start did not come up"; exit 1; }
WID="$(timeout 20 xdotool search --sync --onlyvisible --name "Meadow Choir" | head -n 1)"
wait_geometry 1000x640
check "third start window" "$(geometry)" "1000x640"
python3 "$HERE/tools/x11_close.py" "$WID"
gone || kill $PID

if [ $FAIL -eq 0 ]; then say "PASS"; else say "FAIL"; fi
exit $FAIL
'
mc_run_in_xvfb 1920x1080 "$INNER"
exit $?
