#!/usr/bin/env bash
# Pictures of the tutorial and of the costume screen on a first start, in English and in
# Simplified Chinese, for the README: docs/screenshots/tutorial_<lang>_1280x720.png (the
# first sentence typed out, the tutor happy), tutorial_sad_<lang>_1280x720.png (the second,
# the tutor sad) and costumes_<lang>_1280x720.png (the duck's costume selected: locked until
# the duck is adopted). The game draws them itself, headless, driven by input scripts.
# The costume run's own pictures (the duck costume worn) come from its end-to-end test:
#   MC_SCREENSHOT_DIR=docs/screenshots build/meadow_tests --gtest_filter='CostumeRunTest.*'
#   tools/costume_screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/shots_common.sh
mc_headless_shots "${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for lang in en zh; do
    data="$work/$lang"
    mkdir -p "$data"
    # A first start in that language (0 English, 1 Chinese).
    printf '{\n  "language": %s\n}\n' "$([ "$lang" = zh ] && echo 1 || echo 0)" >"$data/settings.json"
    # In window pixels: the dialogue box, the bar's costume button, the duck's cell.
    cat >"$data/shots.txt" <<SCRIPT
2.6 screenshot $out/tutorial_${lang}_1280x720.png
2.7 click 667 223
3.0 click 667 223
4.8 screenshot $out/tutorial_sad_${lang}_1280x720.png
5.0 click 890 630
5.6 click 452 287
6.2 screenshot $out/costumes_${lang}_1280x720.png
6.4 quit
SCRIPT
    "$build/meadow-choir" --headless --frame-time 0.02 --frames 600 --scene game \
        --data-dir "$data" --script "$data/shots.txt" >/dev/null 2>&1
done
echo "pictures in $out"
