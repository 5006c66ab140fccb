#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Soak: plays many complete headless games in one run of the program (every
# game but the last answers "Play again ?" and "Same Players ?" with Yes) and
# shows whether its memory stays flat. It compares
#   - the peak resident size (VmHWM) of a 10-game run with that of the long
#     run (both hold scripts of the same size),
#   - the resident size (VmRSS) sampled after game 10 of the long run with the
#     highest sample taken after it,
# and fails when either grew by more than the slack (SOAK_SLACK_KB, 512 kB).
#
#   bash tools/soak.sh [GAMES [BUILD_DIR]]    default 1000 games, build-soak
#
# Keyboard play (--no-mouse): for each placement the cursor goes from the
# centre cell to the next empty cell with the arrow keys, then Enter. Each run
# keeps its game history in its own folder, so its growth is measured too.
#
# With a sanitized build (build-asan), LeakSanitizer also checks the run's
# end; switch AddressSanitizer's quarantine off, or the freed memory it holds
# back shows as growth:
#   ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0 \
#     bash tools/soak.sh 300 build-asan
set -euo pipefail
cd "$(dirname "$0")/.."
games="${1:-1000}"
build="${2:-build-soak}"
short_games=10
slack_kb="${SOAK_SLACK_KB:-512}"
case "$games" in '' | *[!0-9]*) echo "soak: GAMES must be a number" >&2; exit 2 ;; esac
[ "$games" -gt "$short_games" ] || { echo "soak: GAMES must be more than $short_games" >&2; exit 2; }

if [ ! -x "$build/quintgr" ] || [ "$build" = build-soak ]; then
  cmake -S . -B "$build" -DQUINTGR_SDL=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target quintgr default_deck >/dev/null
fi

program="$(cd "$build" && pwd)/quintgr"
work="$(mktemp -d "${TMPDIR:-/tmp}/quintgr-soak.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$build/cards.tpg" "$build/quintgr.ini" "$work"/

# One player's 25 placements, one line each with its keys separated by ';';
# cells are filled column by column.
placements() {
  local c r k keys
  for c in 1 2 3 4 5; do
    for r in 1 2 3 4 5; do
      keys=""
      for ((k = c; k < 3; k++)); do keys+="key Left;"; done
      for ((k = 3; k < c; k++)); do keys+="key Right;"; done
      for ((k = r; k < 3; k++)); do keys+="key Up;"; done
      for ((k = 3; k < r; k++)); do keys+="key Down;"; done
      echo "${keys}key Enter"
    done
  done
}

# A script of GAMES games of which the first N are played: names once, then
# per game 25 turns in which both players make the same placement, a key for
# the end notice, and the answers; game N answers "Play again ?" with No. The
# games after it are never reached, but they are parsed and held in memory
# like those of the long run, so both runs start with scripts of one size.
# The end notice takes an arrow key: its wait reads one more key when another
# is queued, and an extended key brings its second code along, so the answer
# to "Play again ?" is not taken by the notice.
write_script() {
  local n="$1" out="$2" game turns
  turns="$(placements | awk '{ print; print }' | tr ';' '\n')"
  {
    echo "type Ann"
    echo "key Enter"
    echo "type Bob"
    echo "key Enter"
    for ((game = 1; game <= games; game++)); do
      printf '%s\n' "$turns"
      echo "key Down"
      if [ "$game" -eq "$n" ]; then
        echo "key n"
      else
        echo "key y"
        echo "key y"
      fi
    done
  } >"$out"
}

games_played() {
  local count
  count="$(grep -c '^tone 900' "$1" 2>/dev/null)" || true
  echo "${count:-0}"
}

# Plays N games; prints "PEAK_KB EARLY_RSS_KB HIGHEST_LATER_RSS_KB LAST_RSS_KB
# SAMPLES SECONDS". The early sample is the first one taken after game 10;
# the last one may fall into the program's exit, when it frees the script.
run_games() {
  local n="$1" dir="$work/run-$1"
  mkdir -p "$dir"
  cp "$work/cards.tpg" "$work/quintgr.ini" "$dir"/
  write_script "$n" "$dir/script.txt"
  local start end
  start="$(date +%s.%N)"
  (cd "$dir" && exec "$program" --headless --no-mouse --mute \
    --clock=1990-06-05T10:00:00 --script=script.txt --log=log.txt --history=games) >"$dir/out.txt" 2>&1 &
  local pid=$! hwm=0 early=0 highest=0 last=0 samples=0 key value rss peak
  while [ -r "/proc/$pid/status" ]; do
    rss="" peak=""
    while read -r key value _; do
      case "$key" in
        VmHWM:) peak="$value" ;;
        VmRSS:) rss="$value" ;;
      esac
    done <"/proc/$pid/status" 2>/dev/null || true
    if [ -n "$rss" ] && [ -n "$peak" ]; then
      hwm="$peak"
      last="$rss"
      if [ "$early" -gt 0 ]; then
        samples=$((samples + 1))
        [ "$rss" -gt "$highest" ] && highest="$rss"
      elif [ "$(games_played "$dir/log.txt")" -ge 10 ]; then
        early="$rss"
        highest="$rss"
      fi
    fi
    sleep 0.02
  done
  local code=0
  wait "$pid" || code=$?
  end="$(date +%s.%N)"
  local played
  played="$(games_played "$dir/log.txt")"
  if [ "$code" -ne 0 ] || [ "$played" -ne "$n" ] || grep -q '^beep' "$dir/log.txt"; then
    echo "soak: the $n-game run ended with code $code after $played games" \
      "($(grep -c '^beep' "$dir/log.txt" || true) refused keys)" >&2
    tail -n 5 "$dir/log.txt" >&2 || true
    cat "$dir/out.txt" >&2 || true
    exit 1
  fi
  echo "$hwm $early $highest $last $samples $(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.1f", b-a}')"
}

read -r short_hwm _ _ _ _ short_secs < <(run_games "$short_games")
read -r long_hwm early highest _ samples long_secs < <(run_games "$games")

echo "soak: $short_games games in ${short_secs}s: peak RSS ${short_hwm} kB"
echo "soak: $games games in ${long_secs}s: peak RSS ${long_hwm} kB"
echo "soak: RSS after game 10 ${early} kB, highest later ${highest} kB ($samples samples)"
if [ "$samples" -lt 2 ]; then
  echo "soak: the long run ended before it could be sampled; use more games" >&2
  exit 1
fi
peak_growth=$((long_hwm - short_hwm))
rss_growth=$((highest - early))
verdict=flat
if [ "$peak_growth" -gt "$slack_kb" ] || [ "$rss_growth" -gt "$slack_kb" ]; then verdict=grew; fi
signed() { if [ "$1" -ge 0 ]; then echo "+$1"; else echo "$1"; fi; }
echo "soak: memory $verdict (peak $(signed "$peak_growth") kB over $((games - short_games)) more games," \
  "RSS $(signed "$rss_growth") kB after game 10; slack ${slack_kb} kB)"
[ "$verdict" = flat ]
