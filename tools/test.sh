#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and one with AddressSanitizer
# and UndefinedBehaviorSanitizer. Benchmarks are built (not run) by the first.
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
(cd build && ctest --output-on-failure -j"$jobs") || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs") || status=1
exit $status
