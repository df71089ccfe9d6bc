#!/usr/bin/env bash
# The long forms of the end-to-end tests, not part of tools/test.sh:
#   tools/long_tests.sh kills [TOTAL] [WORKERS]   the real game killed TOTAL times (1000)
#   tools/long_tests.sh soak [HOURS]              HOURS of game time (8) with all twenty animals
#   tools/long_tests.sh playthrough               the whole game played from a first start (also
#                                                 in the suite; MC_SCREENSHOT_DIR keeps its pictures)
# Uses the normal build (build/); each kill worker is pinned to its own CPU.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build build -j"${JOBS:-6}" --target meadow_tests meadow-choir
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
what="${1:-}"
case "$what" in
kills)
  total="${2:-1000}"
  workers="${3:-4}"
  per=$(((total + workers - 1) / workers))
  logs="$(mktemp -d)"
  cpus=$(nproc)
  pids=()
  for w in $(seq 0 $((workers - 1))); do
    MC_KILL_RUNS=$per MC_KILL_SEED=$((1000 + w)) taskset -c $((w % cpus)) \
      build/meadow_tests --gtest_filter='GameKillLong.*' >"$logs/worker$w.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  survived=$(grep -ho 'Kills survived: [0-9]*' "$logs"/worker*.log | awk '{s += $3} END {print s + 0}')
  echo "Kills survived: $survived of $((per * workers)) ($workers workers)"
  [ $status -eq 0 ] || { tail -n 30 "$logs"/worker*.log; }
  rm -rf "$logs"
  exit $status
  ;;
soak)
  MC_SOAK_HOURS="${2:-8}" build/meadow_tests --gtest_filter='GameSoakLong.*'
  ;;
playthrough)
  build/meadow_tests --gtest_filter='PlaythroughTest.*'
  ;;
*)
  echo "usage: tools/long_tests.sh kills [TOTAL] [WORKERS] | soak [HOURS] | playthrough" >&2
  exit 2
  ;;
esac
