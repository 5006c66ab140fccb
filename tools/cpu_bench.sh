#!/bin/sh
# SPDX-License-Identifier: MIT
# CPU benchmark of the window's waits: runs the real program in a virtual X
# server, types the two names, lets it wait at the start of the first turn,
# and measures the CPU time the process uses over 10 s (utime + stime of
# /proc/PID/stat, and the finer run time of /proc/PID/task/*/schedstat).
# Three waits: a keyboard turn (--no-mouse: a blocking key read), a mouse
# turn (the click wait, which polls and runs the clock), and the name entry
# on the text screen (a key read with the blinking cursor).
#
#   tools/cpu_bench.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR holds quintgr, cards.tpg and quintgr.ini (default: build).
# QG_RENDER=opengl (or another SDL render driver) forces that renderer; by
# default the program picks its own. Needs xvfb-run and xdotool.
set -eu

BUILD=${1:-build}
SECONDS_MEASURED=${2:-10}
BUILD=$(cd "$BUILD" && pwd)

for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "cpu_bench: needs $tool" >&2; exit 2; }
done
for file in quintgr cards.tpg quintgr.ini; do
  [ -e "$BUILD/$file" ] || { echo "cpu_bench: $BUILD/$file is missing" >&2; exit 2; }
done

if [ -z "${QG_CPU_BENCH_IN_X:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env QG_CPU_BENCH_IN_X=1 sh "$0" "$BUILD" "$SECONDS_MEASURED"
fi
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
[ -n "${QG_RENDER:-}" ] && export SDL_RENDER_DRIVER=$QG_RENDER SDL_FRAMEBUFFER_ACCELERATION=0

HZ=$(getconf CLK_TCK)

# utime + stime of the process, in clock ticks (the fields after the command name).
ticks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

# Time on the CPU of all the process's threads, in nanoseconds.
runtime_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'
}

waitlog() {  # FILE COUNT PATTERN
  i=0
  while [ "$(grep -c -- "$3" "$1" 2>/dev/null || true)" -lt "$2" ]; do
    i=$((i + 1))
    [ $i -gt 400 ] && { echo "cpu_bench: timed out waiting for '$3'" >&2; return 1; }
    sleep 0.05
  done
}

# measure LABEL WHERE OPTIONS...: WHERE is "turn" or "names".
measure() {
  label=$1
  where=$2
  shift 2
  dir=$(mktemp -d)
  cp "$BUILD/cards.tpg" "$BUILD/quintgr.ini" "$dir/"
  (cd "$dir" && exec "$BUILD/quintgr" --scale=1 --mute --log="$dir/log.txt" "$@" >/dev/null 2>"$dir/err.txt") &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quintagridell$' | head -n 1)
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 0.5
  if [ "$where" = turn ]; then
    xdotool type --delay 50 'Ann'
    xdotool key Return
    xdotool type --delay 50 'Bob'
    xdotool key Return
    waitlog "$dir/log.txt" 2 '^mode graphics'
  fi
  sleep 2
  t0=$(ticks $pid)
  r0=$(runtime_ns $pid)
  sleep "$SECONDS_MEASURED"
  t1=$(ticks $pid)
  r1=$(runtime_ns $pid)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  rm -rf "$dir"
  awk -v l="$label" -v t=$((t1 - t0)) -v hz="$HZ" -v r=$((r1 - r0)) -v s="$SECONDS_MEASURED" 'BEGIN {
    printf "%-44s %6.2f %% of one core (stat: %d ticks = %.2f %%)\n", l, r / 1e9 / s * 100, t, t / hz / s * 100
  }'
}

echo "CPU used while waiting, over ${SECONDS_MEASURED} s:"
measure "keyboard turn (--no-mouse, key read)" turn --no-mouse
measure "mouse turn (click wait with the clock)" turn
measure "name entry (text screen, blinking cursor)" names --no-mouse
