#!/usr/bin/env bash
# Runs every benchmark the way the README's Performance table was measured: the release
# build, two cores (taskset -c 0,1), SDL's software renderer, a real X display (Xvfb at
# 1920x1080) so presenting the window counts, no sound card. Each program prints its
# figure as a ratio to a baseline it measures in the same run.
#   tools/bench.sh            all of them
#   tools/bench.sh world      only those whose name contains "world"
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
filter="${1:-}"
for b in build/bench_*; do
  [ -x "$b" ] || continue
  case "$b" in *"$filter"*) ;; *) continue ;; esac
  echo "== $(basename "$b")"
  xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 "$b" 2>/dev/null | grep -vE '^(-|Run on|CPU Caches|  L[123]|Load Average|\*\*\*WARNING)'
done
