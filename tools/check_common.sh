# Shared by the real-window checks (sourced, not run): finds the game binary and the X tools,
# and runs the check's inner script under Xvfb.
# With CHECK_NAME and GAME set (GAME may be empty), mc_find_game_and_tools ROOT fills GAME with
# ROOT/build/meadow-choir when none was given, and exits with 2 (could not run) when the game or
# xvfb-run/xdotool is missing.
mc_find_game_and_tools() {
    local root="$1"
    if [ -z "$GAME" ] && [ -x "$root/build/meadow-choir" ]; then
        GAME="$root/build/meadow-choir"
    fi
    if [ -z "$GAME" ] || [ ! -x "$GAME" ]; then
        echo "$CHECK_NAME: no game binary (pass its path or set MC_GAME)" >&2
        exit 2
    fi
    local tool
    for tool in xvfb-run xdotool; do
        command -v "$tool" >/dev/null || { echo "$CHECK_NAME: $tool is missing" >&2; exit 2; }
    done
}

# mc_run_in_xvfb WxH INNER runs the bash program INNER on an X screen of that size and returns
# its verdict: 0 (every step held) or 1 (one did not), and 2 when it could not run under Xvfb.
# INNER touches "$DATA/started" first, which tells a run that got a display from one that did
# not: two xvfb-run -a started at the same moment can pick the same display, and then one Xvfb
# fails to start, so that is tried again a little later (three times in all).
mc_run_in_xvfb() {
    local size="$1" inner="$2" rc=2 attempt
    for attempt in 1 2 3; do
        xvfb-run -a -s "-screen 0 ${size}x24" bash -c "$inner"
        rc=$?
        [ -e "$DATA/started" ] && break
        rc=2
        sleep "$attempt"
    done
    case $rc in
        0 | 1) ;;
        *) echo "$CHECK_NAME: could not run under Xvfb (code $rc)" >&2; rc=2 ;;
    esac
    return $rc
}
