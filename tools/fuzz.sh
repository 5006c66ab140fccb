#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang (AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer on) and runs them.
#   bash tools/fuzz.sh smoke             each target for 15 s, one after another
#                                        (the test command does this)
#   bash tools/fuzz.sh run SECONDS [T]   each target (or just T) for SECONDS,
#                                        all at the same time
# Targets: score_table high_scores card_file script game_code history. The seeds are in
# tests/fuzz/corpus/T; what a run adds stays in build-fuzz/corpus/T. A crash,
# a hang (10 s for one input), a leak or a sanitizer report fails the command;
# the input that caused it lands in build-fuzz/crashes/T-*. To replay one:
#   build-fuzz/fuzz_T build-fuzz/crashes/T-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(score_table high_scores card_file script game_code history)
mode="${1:-smoke}"
seconds=15
parallel=0
only=""
case "$mode" in
  smoke) ;;
  run)
    seconds="${2:?usage: tools/fuzz.sh run SECONDS [TARGET]}"
    only="${3:-}"
    parallel=1
    ;;
  *) echo "usage: tools/fuzz.sh smoke | run SECONDS [TARGET]" >&2; exit 2 ;;
esac
case "$seconds" in '' | *[!0-9]*) echo "fuzz: SECONDS must be a number" >&2; exit 2 ;; esac
if [ -n "$only" ] && [[ ! " ${targets[*]} " =~ " $only " ]]; then
  echo "fuzz: no target $only (targets: ${targets[*]})" >&2
  exit 2
fi

mkdir -p build-fuzz/crashes
if ! { cmake --preset fuzz &&  # clang, -DQUINTGR_FUZZ=ON, no window
       cmake --build build-fuzz -j"$(nproc)" --target fuzz quintgr-deck; } >build-fuzz/build.log 2>&1; then
  echo "fuzz: the build failed:"
  tail -n 40 build-fuzz/build.log
  exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Runs one target; its output goes to build-fuzz/T.log.
fuzz_one() {
  local t="$1" corpus="build-fuzz/corpus/$1"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  if [ "$t" = card_file ] && [ ! -f "$corpus/default.tpg" ]; then
    build-fuzz/quintgr-deck make "$corpus/default.tpg" >/dev/null
  fi
  build-fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/crashes/"$t"- -print_final_stats=1 "$corpus" >build-fuzz/"$t".log 2>&1
}

# One line per target: runs, coverage, corpus.
summary() {
  local t="$1" runs cov
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' build-fuzz/"$t".log | tail -n 1)"
  cov="$(grep -E '^#[0-9]+' build-fuzz/"$t".log | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [^ ]+' || true)"
  echo "fuzz: $t: ${runs:-?} runs in ${seconds}s, $cov"
}

failed=0
report() {
  local t="$1" code="$2"
  if [ "$code" -ne 0 ]; then
    echo "fuzz: target $t failed (code $code):"
    tail -n 40 build-fuzz/"$t".log
    failed=1
  else
    summary "$t"
  fi
}

declare -A pids=()
for t in "${targets[@]}"; do
  [ -n "$only" ] && [ "$only" != "$t" ] && continue
  echo "fuzzing $t for ${seconds}s"
  if [ "$parallel" -eq 1 ]; then
    fuzz_one "$t" &
    pids[$t]=$!
  else
    code=0
    fuzz_one "$t" || code=$?
    report "$t" "$code"
  fi
done
for t in "${targets[@]}"; do
  [ -n "${pids[$t]:-}" ] || continue
  code=0
  wait "${pids[$t]}" || code=$?
  report "$t" "$code"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found a fault; the inputs are in build-fuzz/crashes"
  exit 1
fi
echo "fuzzing done: no crash"
