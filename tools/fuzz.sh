#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each for a number of
# inputs (default one million) from its seed corpus, printing libFuzzer's figures.
#   tools/fuzz.sh [runs] [target...]
# Exits 0 without doing anything when clang++ is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000000}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_save_reader fuzz_unscramble fuzz_wav_reader)
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found; skipped"
  exit 0
fi
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-fuzz -j"${JOBS:-6}" >/dev/null
for t in "${targets[@]}"; do
  work="build-fuzz/corpus/$t"
  mkdir -p "$work"
  echo "== $t: $runs inputs"
  ASAN_OPTIONS=detect_leaks=1 "build-fuzz/$t" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work" "fuzz/corpus/$t" 2>&1 | grep -E "^(stat::|Done|#[0-9]+ +DONE|==[0-9]+==ERROR)" || true
  test "${PIPESTATUS[0]}" -eq 0
done
