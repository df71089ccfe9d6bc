#!/usr/bin/env bash
# Pictures of the main menu and of the settings screen (opened from the game scene's bar) in
# English and in Simplified Chinese for the README: docs/screenshots/menu_1280x720.png,
# settings_en_1280x720.png and settings_zh_1280x720.png. The game draws them itself,
# headless, driven by input scripts (the bar's settings button, then the language list).
#   tools/settings_screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/shots_common.sh
mc_headless_shots "${1:-build}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

run() {
  "$build/meadow-choir" --headless --frame-time 0.0166667 --frames 600 --data-dir "$data" \
    --script "$data/shots.txt" "$@" >/dev/null 2>&1
}

# The menu comes up under its loading cover for two seconds.
cat >"$data/shots.txt" <<SCRIPT
3.0 screenshot $out/menu_1280x720.png
3.1 quit
SCRIPT
run

# The game scene: the settings from the bar, in English, then switched to Chinese (and back,
# so the data directory's language does not matter to a next run).
cat >"$data/shots.txt" <<SCRIPT
2.0 click 1199 630
2.6 screenshot $out/settings_en_1280x720.png
3.0 click 745 452
3.5 click 583 565
4.2 screenshot $out/settings_zh_1280x720.png
4.4 click 745 452
4.8 click 583 518
5.2 quit
SCRIPT
run --scene game
ls -1 "$out"/menu_1280x720.png "$out"/settings_*_1280x720.png
