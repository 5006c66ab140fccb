#!/bin/sh
# SPDX-License-Identifier: MIT
# Time of the game review: reviews every player's game of a history file
# (`quintgr --review=CODE`, with the codes `--games` prints) and reports the
# processor time (user + system, all threads) and the wall time of each,
# then the mean and the largest. QUINTGR_AI_THREADS sets the cores the
# work is spread over (default: the machine's, at most 8).
#
#   tools/review_bench.sh [BUILD_DIR] [HISTORY]
#
# HISTORY defaults to tests/e2e/data/stats.games (26 players' games).
set -eu

BUILD=${1:-build}
HISTORY=${2:-$(dirname "$0")/../tests/e2e/data/stats.games}
Q="$BUILD/quintgr"
[ -x "$Q" ] || { echo "review_bench: $Q is missing" >&2; exit 2; }

"$Q" --history="$HISTORY" --games=1000 | cut -f7,8 | tr '\t' '\n' | while read -r code; do
  /usr/bin/time -f "%U %S %e" "$Q" --review="$code" 2>&1 >/dev/null | tail -n 1
done | awk '{ cpu = $1 + $2; n++; sum += cpu; wall += $3; if (cpu > max) max = cpu }
  END { printf "%d reviews: processor time mean %.2f s, largest %.2f s; wall time mean %.2f s\n", n, sum / n, max, wall / n }'
