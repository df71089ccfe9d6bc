#!/usr/bin/env bash
# Pictures of the meadow (and of the road of one adoption) for the README and for judging
# the world by eye:
# docs/screenshots/world_<place>_<width>x<height>.png at 1280x720 and 1920x1080, and the
# animal figures (all twenty adopted, some singing and earning): figures_<view>_<size>.png,
# the depth order (depth_<what>.png: the character behind a tree crown, in front of the tent,
# beside the igloo), and the menu and the world in other window shapes
# (shape_<scene>_<size>.png, the real game in a real window under Xvfb).
#
# The pictures are drawn by the game's own world and renderer, headless (offscreen video,
# software renderer), through the world benchmark's capture mode, which can size the window
# and put the player anywhere. When the game binary has the "world" scene, one more picture
# is taken by the game itself, walking with an input script (under Xvfb when xvfb-run is
# installed, a real window), to show the same world through the real main loop.
#   tools/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target meadow-choir bench_world_frame bench_figures_frame >/dev/null
out=docs/screenshots
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# place  player-position  areas
shots=(
  "start   0,-4.2   closed"
  "island  23,1.2   open"
  "cave    -17,-6.4 open"
)
for size in 1280x720 1920x1080; do
  for shot in "${shots[@]}"; do
    read -r place at areas <<<"$shot"
    flags=()
    [ "$areas" = open ] && flags+=(--open)
    "$build/bench_world_frame" --capture "$out/world_${place}_${size}.png" --size "$size" \
      --at "$at" "${flags[@]}" >/dev/null
  done
done

# The figures in the game scene, through the figures benchmark's capture mode.
for size in 1280x720 1920x1080; do
  "$build/bench_figures_frame" --capture "$out/figures_meadow_${size}.png" --size "$size" >/dev/null
done
"$build/bench_figures_frame" --capture "$out/figures_closeup_1280x720.png" --at 1,-4.5 --zoom 3.6 \
  >/dev/null
"$build/bench_figures_frame" --capture "$out/figures_focus_1280x720.png" --at -1.6,-3.8 --focus \
  >/dev/null
# The depth order: where the character stands against the props.
depth=(
  "tree_crown  2.55,-0.6"
  "tent        -10.3,-9.3"
  "igloo       14.7,0.05"
)
for shot in "${depth[@]}"; do
  read -r what at <<<"$shot"
  "$build/bench_world_frame" --capture "$out/depth_${what}.png" --size 960x540 --at "$at" \
    --ortho 3.2 >/dev/null
done

# Other window shapes, in a real window: the menu (once its cover is gone) and the world.
if command -v xvfb-run >/dev/null; then
  for size in 800x600 600x1000 1900x400; do
    for scene in menu world; do
      shape="$(mktemp -d)"
      printf '{"Screen.Width": %d, "Screen.Height": %d, "Screen.FullScreenMode": 3}' \
        "${size%x*}" "${size#*x}" >"$shape/settings.json"
      printf '2.6 screenshot %s\n2.8 quit\n' "$PWD/$out/shape_${scene}_${size}.png" >"$shape/s.txt"
      SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 2000x1100x24" "$build/meadow-choir" \
        --data-dir "$shape" --scene "$scene" --script "$shape/s.txt" >/dev/null 2>&1 || true
      rm -rf "$shape"
    done
  done
fi

# The real game, if it offers the world scene: walk right for two seconds and shoot.
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
script="$data/walk.txt"
cat >"$script" <<'EOF'
0.2 axis Horizontal 1
2.2 axis Horizontal off
3.0 screenshot SHOT
3.1 quit
EOF
sed -i "s|SHOT|$PWD/$out/world_game_1280x720.png|" "$script"
run=("$build/meadow-choir" --data-dir "$data" --scene world --frame-time 0.02 --frames 400
     --script "$script")
if "${run[@]}" --headless --frames 1 >/dev/null 2>&1; then
  if command -v xvfb-run >/dev/null; then
    SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}" --windowed >/dev/null 2>&1 ||
      "${run[@]}" --headless >/dev/null 2>&1
  else
    "${run[@]}" --headless >/dev/null 2>&1
  fi
else
  echo "screenshots: the game has no 'world' scene yet; skipped its own picture" >&2
fi
# The road of one adoption: the end-to-end test plays it on the real binary (disk audio as
# the microphone and the output) and keeps a picture of each step (needs espeak-ng and sox).
cmake --build "$build" -j"$(nproc)" --target meadow_tests >/dev/null
MC_SCREENSHOT_DIR="$PWD/$out" "$build/meadow_tests" \
  --gtest_filter='AdoptionRoadTest.*' >/dev/null ||
  echo "screenshots: the adoption road did not pass; its pictures may be missing" >&2
ls -1 "$out"/world_*.png "$out"/figures_*.png "$out"/road_*.png "$out"/depth_*.png \
  "$out"/shape_*.png
