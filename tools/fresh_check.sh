#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the test command as a new user would: in a fresh minimal Debian 12
# (debootstrap --variant=minbase, nothing else installed), on a fresh clone,
# with a bare environment (no LANG, so the C locale; no terminal; no display).
#
#   sudo bash tools/fresh_check.sh [--jobs N] [--log FILE] [--keep] [SOURCE]
#
# SOURCE is a branch of this repository (default: the branch checked out
# here) or the folder of a git checkout (its HEAD is cloned; uncommitted
# changes are not). Needs root and Debian's debootstrap package. The base
# system is made once and kept as a tarball in $QUINTGR_FRESH_DIR (default
# /var/tmp/quintgr-fresh); every run unpacks it anew, so nothing installed by
# an earlier run is there. The shared project folder (../shared beside the
# repository, if there is one) is copied beside the clone as CI has it.
# Then tools/play.sh, the README's other command, must build the game and
# bring its window up (on a virtual display). Everything is written to the
# log file; the exit code is .ci/run's (or play.sh's).
# --jobs N limits the run to N processors (nproc inside sees N).
# --keep leaves the unpacked root for a look after the run.
set -euo pipefail

# All of it in one function, read whole before it runs: editing this file
# during a run (a checkout, a merge) cannot change what the run does.
main() {
  here="$(cd "$(dirname "$0")/.." && pwd)"
  work="${QUINTGR_FRESH_DIR:-/var/tmp/quintgr-fresh}"
  mirror="${QUINTGR_FRESH_MIRROR:-http://deb.debian.org/debian}"
  jobs=""
  log=""
  keep=0
  source=""
  child=""

  while [ $# -gt 0 ]; do
    case "$1" in
      --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
      --log) log="${2:?--log needs a file}"; shift 2 ;;
      --keep) keep=1; shift ;;
      -h | --help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
      -*) echo "fresh_check: unknown option $1" >&2; exit 2 ;;
      *) [ -z "$source" ] || { echo "fresh_check: one SOURCE only" >&2; exit 2; }
         source="$1"; shift ;;
    esac
  done
  if [ -n "$jobs" ]; then
    case "$jobs" in *[!0-9]* | 0*) echo "fresh_check: --jobs takes a number from 1" >&2; exit 2 ;; esac
    [ "$jobs" -le "$(nproc)" ] || jobs="$(nproc)"
  fi
  [ "$(id -u)" -eq 0 ] || { echo "fresh_check: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
  command -v debootstrap >/dev/null || { echo "fresh_check: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }

  # What to clone: a folder that is a git checkout, or a branch of this one.
  if [ -z "$source" ]; then
    repo="$here"
    branch="$(git -C "$here" symbolic-ref --quiet --short HEAD || true)"
  elif [ -d "$source" ]; then
    repo="$(cd "$source" && pwd)"
    branch=""
    git -C "$repo" rev-parse --git-dir >/dev/null 2>&1 ||
      { echo "fresh_check: $source is not a git checkout" >&2; exit 2; }
  else
    repo="$here"
    branch="$source"
    git -C "$repo" rev-parse --verify --quiet "refs/heads/$branch" >/dev/null ||
      { echo "fresh_check: no branch $branch in $repo" >&2; exit 2; }
  fi
  shared="$(cd "$repo/.." && pwd)/shared"
  [ -d "$shared" ] || shared="$(cd "$here/.." && pwd)/shared"

  mkdir -p "$work"
  exec 8>"$work/lock"
  flock -n 8 || { echo "fresh_check: another check is running in $work" >&2; exit 2; }
  [ -n "$log" ] || log="$work/fresh-check-$(date +%Y%m%d-%H%M%S).log"
  root="$work/root"
  base="$work/base-bookworm-minbase.tar"
  : >"$log"
  echo "fresh_check: log in $log"
  exec 3>&1 >>"$log" 2>&1

  say() { echo "fresh_check: $*"; echo "fresh_check: $*" >&3; }

  # Ends what still runs inside the root (after an interrupted run), by id.
  end_inside() {
    local p pids=()
    for p in /proc/[0-9]*; do
      [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && pids+=("${p#/proc/}")
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill -TERM "${pids[@]}" 2>/dev/null || true
    sleep 2
    kill -KILL "${pids[@]}" 2>/dev/null || true
  }
  # Unmounts everything under the root, innermost first. Nothing is ever
  # deleted while something is still mounted there.
  unmount_all() {
    local m
    for m in $(awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/mounts | sort -r); do
      umount "$m" 2>/dev/null || umount -l "$m" || true
    done
  }
  still_mounted() { awk -v r="$root" '$2 == r || index($2, r "/") == 1 { f = 1 } END { exit !f }' /proc/mounts; }
  remove_root() {
    unmount_all
    if still_mounted; then
      say "something is still mounted under $root; not removing it"
      return 1
    fi
    rm -rf --one-file-system "$root"
  }
  finish() {
    local rc=$?
    [ -z "$child" ] || kill "$child" 2>/dev/null || true
    end_inside
    unmount_all
    if [ "$keep" -eq 0 ] && [ -d "$root" ]; then remove_root || true; fi
    exit "$rc"
  }
  trap finish EXIT
  trap 'say "interrupted"; exit 130' INT
  trap 'say "interrupted"; exit 143' TERM

  # The base system, made once.
  if [ ! -f "$base" ]; then
    say "making the base system with debootstrap (a few minutes)"
    remove_root
    debootstrap --variant=minbase bookworm "$root" "$mirror"
    tar -C "$root" -cf "$base.part" . && mv "$base.part" "$base"
  fi

  say "unpacking a fresh root"
  [ ! -d "$root" ] || remove_root
  mkdir -p "$root"
  tar -C "$root" -xf "$base"
  # As an installed Debian 12 has them: the point release updates and security.
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"

  say "cloning $repo${branch:+ (branch $branch)}"
  mkdir -p "$root/build"
  git clone --quiet --no-hardlinks ${branch:+--branch "$branch"} "$repo" "$root/build/quintgr"
  git -C "$root/build/quintgr" log -1 --format='fresh_check: testing %H %s'
  if [ -d "$shared" ]; then
    cp -r "$shared" "$root/build/shared"
    chmod -R a-w "$root/build/shared"
  fi

  # The root is a mount point of its own, as / is on any machine (unshare
  # and the tests that mount in a private namespace need that), and private,
  # so that no mount made here reaches the host.
  mount --bind "$root" "$root"
  mount --make-private "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --make-private "$root/dev"  # what is mounted under it stays out of the host's /dev
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"

  cpus=()
  if [ -n "$jobs" ]; then cpus=(taskset -c "0-$((jobs - 1))"); fi

  # The other command of the README: it builds and starts the game, whose
  # window must come up (on a virtual display, as there is none here).
  cat >"$root/build/play_check.sh" <<'PLAY'
cd /build/quintgr
bash tools/play.sh --mute </dev/null &
game=$!
for i in $(seq 1200); do
  if xdotool search --onlyvisible --name '^Quintagridell$' >/dev/null 2>&1; then
    echo "play_check: the game's window is up"
    kill "$game"
    exit 0
  fi
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game"
    echo "play_check: tools/play.sh ended (exit $?) without a window"
    exit 1
  fi
  sleep 0.5
done
echo "play_check: no window after 10 minutes"
kill "$game"
exit 1
PLAY

  # run NAME COMMAND: runs a command in the root with a bare environment, in
  # the background (an interrupt reaches the trap at once) and in a session
  # of its own (nothing in it has a terminal).
  run() {
    local name=$1 start rc
    shift
    say "running $name in the chroot (bare environment, no terminal)"
    start=$(date +%s)
    setsid --wait "${cpus[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
      /bin/bash -c "$1" </dev/null &
    child=$!
    set +e
    wait "$child"
    rc=$?
    set -e
    child=""
    if [ "$rc" -eq 0 ]; then
      say "$name: passed in $(($(date +%s) - start))s"
    else
      say "$name: FAILED (exit $rc) after $(($(date +%s) - start))s; the end of the log:"
      tail -n 40 "$log" >&3
    fi
    return "$rc"
  }

  rc=0
  run "bash .ci/run" 'cd /build/quintgr && bash .ci/run' || rc=$?
  if [ "$rc" -eq 0 ]; then
    run "bash tools/play.sh" 'xvfb-run -a /bin/bash /build/play_check.sh' || rc=$?
  fi
  if [ "$rc" -eq 0 ]; then say "PASSED"; else say "FAILED"; fi
  exit "$rc"
}

main "$@"
