# Shared by the real-window checks (sourced, not run): finds the game binary and the X tools.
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
