#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them.
#   bash tools/fuzz.sh smoke             each target for 15 s (the test command does this)
#   bash tools/fuzz.sh run SECONDS [T]   each target (or just T) for SECONDS
# Targets: score_table high_scores card_file script. Crashes land in build-fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-smoke}"
seconds=15
only=""
if [ "$mode" = run ]; then
  seconds="${2:?seconds}"
  only="${3:-}"
fi
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DQUINTGR_FUZZ=ON -DQUINTGR_SDL=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz quintgr-deck >/dev/null
mkdir -p build-fuzz/crashes
for t in score_table high_scores card_file script; do
  [ -n "$only" ] && [ "$only" != "$t" ] && continue
  corpus="build-fuzz/corpus/$t"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/$t/* "$corpus"/ 2>/dev/null || true
  if [ "$t" = card_file ] && [ ! -f "$corpus/default.tpg" ]; then
    build-fuzz/quintgr-deck make "$corpus/default.tpg"
  fi
  echo "fuzzing $t for ${seconds}s"
  build-fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/crashes/$t- -print_final_stats=0 "$corpus" 2>build-fuzz/$t.log \
    || { echo "fuzz target $t failed:"; tail -n 40 build-fuzz/$t.log; exit 1; }
done
echo "fuzzing done: no crash"
