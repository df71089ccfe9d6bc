#!/usr/bin/env bash
# Renders the game's SVG art to PNG and lays it out on contact sheets, to judge
# the art by eye. Output goes under /tmp (never committed).
#   tools/art/contact_sheet.sh [OUT_DIR] [GLOB...]
# Each file is rendered with rsvg-convert and, when SDL2_image's headers are
# present, also with SDL_image (nanosvg, through svg_check.c: what the game
# falls back to for a text outside the part of SVG its own rasteriser draws);
# the sheets use the game's renderer when it is available.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
assets="$here/../../assets"
out="${1:-/tmp/meadow_contact}"
shift || true
patterns=("$@")
[ ${#patterns[@]} -eq 0 ] && patterns=("Sprites/Animals/*" "SpriteLibraries/*/*" "Sprites/Costumes/*" "World/*" "UI/*")
mkdir -p "$out/rsvg" "$out/game"

checker=""
if pkg-config --exists sdl2 SDL2_image 2>/dev/null; then
  checker="$out/svg_check"
  cc "$here/svg_check.c" $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$checker"
fi

for pat in "${patterns[@]}"; do
  group="$(echo "$pat" | tr '/*' '__' | sed 's/_*$//')"
  files=()
  for f in $assets/$pat.svg; do [ -e "$f" ] && files+=("$f"); done
  [ ${#files[@]} -eq 0 ] && continue
  dir="$out/rsvg/$group"; mkdir -p "$dir"
  for f in "${files[@]}"; do
    rsvg-convert "$f" -o "$dir/$(basename "$(dirname "$f")")_$(basename "${f%.svg}").png"
  done
  if [ -n "$checker" ]; then
    dir="$out/game/$group"; mkdir -p "$dir"
    "$checker" "$dir" "${files[@]}" >/dev/null
  fi
  montage "$dir"/*.png -background '#e8e4da' -geometry '320x320>+6+6' -tile 8x \
    -label '%t' "$out/sheet_$group.png" 2>/dev/null || \
  montage "$dir"/*.png -background '#e8e4da' -geometry '320x320>+6+6' -tile 8x "$out/sheet_$group.png"
  echo "$out/sheet_$group.png"
done
