#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and one with AddressSanitizer
# and UndefinedBehaviorSanitizer. Benchmarks are built (not run) by the first.
# Then, when clang++ is there, a short run of each fuzz target (fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs="$(nproc)"
WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
# Debug information is most of the compile time: the normal build has none, and the
# sanitizer build only line tables, enough for its reports to name files and lines.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DMC_WERROR=$WERROR >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DMC_SANITIZE=ON -DMC_WERROR=$WERROR >/dev/null
cmake --build build-asan -j"$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
status=0
# The runs of the real game that play in real time (SDL's disk audio, real windows under Xvfb)
# measure what they hear and see against the clock, so they run one at a time after the rest:
# beside each other on a small machine they would measure the machine's load instead.
REALTIME='PlaythroughTest|AdoptionRoadTest|CostumeRunTest|GameCampSongRun|GameWindIslandRun|SettingsRun|TutorialRun|GameWalkRun|GalleryScene|DisplayCheck|GameKill'
# Their checks of which voices sound when depend on the disk device writing ahead of the
# game's frames, which a loaded machine can upset now and then (the camp song's run above all):
# one that fails is run once more, and fails the suite only when it fails both times.
RETRY='--repeat until-pass:2'
(cd build && ctest --output-on-failure -j"$jobs" -E "$REALTIME") || status=1
(cd build && ctest --output-on-failure $RETRY -j1 -R "$REALTIME") || status=1
export ASAN_OPTIONS=detect_leaks=0
(cd build-asan && ctest --output-on-failure -j"$jobs" -E "$REALTIME") || status=1
# The play-through (every step of the game, several minutes of real time) runs in the normal
# build only: under the sanitizers it takes longer than a test may, and the code it drives is
# run under them by the shorter real-time runs above.
(cd build-asan && ctest --output-on-failure $RETRY -j1 -R "$REALTIME" -E PlaythroughTest) || status=1
# A few seconds of each libFuzzer target (fuzz/) from its seed corpus; needs clang.
if command -v clang++ >/dev/null 2>&1; then
  cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-fuzz -j"$jobs"
  (cd build-fuzz && ctest --output-on-failure -j"$jobs") || status=1
else
  echo "Fuzz runs skipped: clang++ not found"
fi
exit $status
