#!/usr/bin/env bash
# Pictures of the game scene's screens, for judging them by eye and for the README:
# {hud,book,book_scrolled,unlock_arriving,unlock,camp_shop,area_shop}_<lang>_<size>.png in
# English and Chinese, at 1280x720 (headless), 1920x1080 and 800x600 (under Xvfb, a window of
# that size; skipped without xvfb-run). A first run with its 10 gold: the book opens on the
# chick, scrolls, and the chick is adopted, which brings the unlock view; a second run opens
# the camp shop and the area shop. Every picture goes to OUT_DIR when given; the README's go
# to docs/screenshots.
#   tools/hub_screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/shots"
mkdir -p "$out"

shoot() {  # lang(0 en, 1 zh) tag size(WxH)
    local lang="$1" tag="$2" size="$3" w h
    w="${size%x*}"
    h="${size#*x}"
    local data="$work/$tag-$size"
    rm -rf "$data" && mkdir -p "$data"
    # A window of exactly the picture's size (the screen is that size too).
    printf '{\n  "language": %s,\n  "Screen.Width": %s,\n  "Screen.Height": %s,\n  "Screen.FullScreenMode": 3\n}\n' \
        "$lang" "$w" "$h" >"$data/settings.json"
    # Canvas units are 1920 x 1080; the script clicks in drawable pixels.
    local sx sy
    sx=$(awk "BEGIN{print $w/1920}")
    sy=$(awk "BEGIN{print $h/1080}")
    px() { awk "BEGIN{printf \"%d %d\", $1*$sx, $2*$sy}"; }
    cat >"$data/shots.txt" <<SCRIPT
1.0 screenshot $out/hud_${tag}_${size}.png
1.1 key Tab
1.2 key Enter
2.0 screenshot $out/book_${tag}_${size}.png
2.1 pointer $(px 600 600)
2.2 wheel -6
2.8 screenshot $out/book_scrolled_${tag}_${size}.png
2.9 wheel 10
3.2 click $(px 1406 892)
3.75 screenshot $out/unlock_arriving_${tag}_${size}.png
5.0 screenshot $out/unlock_${tag}_${size}.png
5.2 quit
SCRIPT
    play "$size" "$data" "$data/shots.txt"
    # The shops, opened from the bar on a fresh first run.
    rm -f "$data/save.json"*
    cat >"$data/shops.txt" <<SCRIPT
0.6 pointer-at GameUI/Hud/BottomBar/CampShop
0.62 press
0.66 release
1.2 screenshot $out/camp_shop_${tag}_${size}.png
1.3 key Escape
1.6 pointer-at GameUI/Hud/BottomBar/AreaShop
1.62 press
1.66 release
2.2 screenshot $out/area_shop_${tag}_${size}.png
2.4 quit
SCRIPT
    play "$size" "$data" "$data/shops.txt"
}

play() {  # size data script
    local run=("$build/meadow-choir" --data-dir "$2" --scene game --frame-time 0.02
               --frames 600 --script "$3")
    if [ "$1" = 1280x720 ]; then
        SDL_VIDEODRIVER=offscreen "${run[@]}" --headless >/dev/null 2>&1
    else
        SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 ${1}x24" "${run[@]}" >/dev/null 2>&1
    fi
}

sizes=(1280x720)
command -v xvfb-run >/dev/null && sizes+=(1920x1080 800x600)
for size in "${sizes[@]}"; do
    shoot 0 en "$size"
    shoot 1 zh "$size"
done
readme=(book_en_1280x720 unlock_en_1280x720 book_zh_1920x1080 unlock_zh_1920x1080
        book_en_800x600 camp_shop_en_1280x720)
mkdir -p docs/screenshots
for shot in "${readme[@]}"; do
    [ -f "$out/$shot.png" ] && cp "$out/$shot.png" docs/screenshots/
done
if [ -n "${2:-}" ]; then
    mkdir -p "$2"
    cp "$out"/*.png "$2"/
    ls -1 "$2"/*.png
fi
