#!/bin/bash
# Walks the player character in a real window under Xvfb: the keyboard through xdotool like a
# player (the Right arrow, then A), and a game controller through the input script's
# virtual pad (its left stick). The game writes the character's position to its log five
# times a second (the script's "position Player" lines); this script reads them back.
#
#   tools/walk_check.sh [path/to/meadow-choir]
#
# Exits 0 when every input walked the character the right way, 1 when one did not, 2 when
# it could not run (no game binary, no xvfb-run or xdotool, no display).
set -u

GAME="${1:-${MC_GAME:-}}"
HERE="$(cd "$(dirname "$0")/.." && pwd)"
CHECK_NAME=walk_check
. "$HERE/tools/check_common.sh"
mc_find_game_and_tools "$HERE"

DATA="$(mktemp -d "${TMPDIR:-/tmp}/walk-check-XXXXXX")"
trap 'rm -rf "$DATA"' EXIT
# The script's clock starts with the game's first frame. The pad pushes right for one second
# early on; the position is logged every 0.2 s; the run ends by itself after 40 s at most.
{
    echo "1.0 pad-axis LeftX 1"
    echo "2.0 pad-axis LeftX 0"
    for i in $(seq 1 200); do printf '%d.%d position Player\n' $((i / 5)) $((i % 5 * 2)); done
    echo "40 quit"
} > "$DATA/walk.txt"
export GAME DATA

# Everything that needs the display runs inside one xvfb-run; the game draws in a real X11
# window there, whatever SDL_VIDEODRIVER the caller had (tests run with "offscreen").
INNER='
set -u
touch "$DATA/started"
LOG="$DATA/log.txt"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$GAME" --windowed --scene game --data-dir "$DATA" \
    --script "$DATA/walk.txt" > "$DATA/stdout.txt" 2>&1 &
PID=$!
trap "kill $PID 2>/dev/null; wait $PID 2>/dev/null" EXIT

# The number of position lines, and the x of the last one.
count() { local n; n="$(grep -c "Script: Player at " "$LOG" 2>/dev/null)"; echo "${n:-0}"; }
x_of() { grep "Script: Player at " "$LOG" | sed -n "${1}p" | sed "s/.* at //; s/ .*//"; }
last_x() { x_of "$(count)"; }
# Waits (up to $2 tenths of a second) until the log holds at least $1 position lines.
wait_lines() {
    for _ in $(seq 1 "${2:-150}"); do
        [ "$(count)" -ge "$1" ] && return 0
        kill -0 $PID 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# "ok" when $2 - $1 is beyond $3 in the direction of its sign.
moved() { awk -v a="$1" -v b="$2" -v d="$3" "BEGIN { m = b - a; print ((d > 0 && m > d) || (d < 0 && m < d)) ? \"ok\" : \"FAILED\" }"; }
say() { echo "walk_check: $*"; }

# Position 4 is at 0.8 s (before the pad), position 13 at 2.6 s (after it).
if ! wait_lines 13 300; then
    say "the game did not come up"; cat "$DATA/stdout.txt"; exit 1
fi
WID="$(timeout 20 xdotool search --sync --onlyvisible --name "Meadow Choir" | head -n 1)"
[ -n "$WID" ] || { say "no game window"; exit 1; }
FAIL=0
BEFORE="$(x_of 4)"; AFTER="$(x_of 13)"
R="$(moved "$BEFORE" "$AFTER" 3)"
say "pad stick right: x $BEFORE -> $AFTER $R"; [ "$R" = ok ] || FAIL=1

xdotool windowfocus --sync "$WID" 2>/dev/null || true
sleep 0.5
# One key held for a second, then half a second to stop and be logged.
walk_key() {
    local key="$1" dir="$2" n from to r
    n="$(count)"; from="$(x_of "$n")"
    xdotool keydown "$key"; sleep 1.0; xdotool keyup "$key"
    sleep 0.6
    to="$(last_x)"
    r="$(moved "$from" "$to" "$dir")"
    say "key $key: x $from -> $to $r"; [ "$r" = ok ] || FAIL=1
}
walk_key Right 1.5
walk_key a -1.5

if [ $FAIL -eq 0 ]; then say "PASS"; else say "FAIL"; fi
exit $FAIL
'
mc_run_in_xvfb 1600x900 "$INNER"
exit $?
