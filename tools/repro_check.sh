#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the Debian package is reproducible: clones the commit checked
# out here twice, into two folders of different names and depths and under
# two file creation masks (umask 0022 and 0002), builds the package in each
# with tools/package.sh and compares the two .deb files (and the debug
# symbols beside them) byte for byte. Changes not committed are not in the clones. On a
# difference it names the files whose contents or listings differ.
#
#   bash tools/repro_check.sh [--keep]    --keep leaves the clones for a look
set -euo pipefail
cd "$(dirname "$0")/.."
keep=no
[ "${1:-}" = --keep ] && keep=yes
source="$(pwd)"
commit="$(git rev-parse HEAD)"
work="$(mktemp -d "${TMPDIR:-/tmp}/quintgr-repro.XXXXXX")"
[ "$keep" = yes ] || trap 'rm -rf "$work"' EXIT

build() {  # build FOLDER UMASK: the path of its package on standard output
  umask "$2"
  git clone -q --no-hardlinks "$source" "$1"
  git -C "$1" checkout -q --detach "$commit"
  (cd "$1" && bash tools/package.sh --no-lintian >"$1.log" 2>&1) || {
    tail -n 20 "$1.log" >&2
    echo "repro_check: the build in $1 failed" >&2
    exit 1
  }
  ls "$1"/out/quintgr_*.deb
}
one="$(build "$work/one/quintgr" 0022)"
two="$(build "$work/second/a/longer/path/quintgr-copy" 0002)"

sum_one="$(sha256sum <"$one" | cut -d' ' -f1)"
sum_two="$(sha256sum <"$two" | cut -d' ' -f1)"
debug_one="$(cat "$(dirname "$one")"/quintgr-dbgsym_*.ddeb | sha256sum | cut -d' ' -f1)"
debug_two="$(cat "$(dirname "$two")"/quintgr-dbgsym_*.ddeb | sha256sum | cut -d' ' -f1)"
if [ "$sum_one" = "$sum_two" ] && [ "$debug_one" = "$debug_two" ]; then
  echo "repro_check: $(basename "$one") built twice (umask 0022 and 0002) is the same: sha256 $sum_one"
  exit 0
fi
echo "repro_check: the two builds of $(basename "$one") differ" >&2
for deb in "$one" "$two"; do
  mkdir -p "$deb.x"
  dpkg-deb -R "$deb" "$deb.x"
  dpkg-deb -c "$deb" >"$deb.list"
done
diff "$one.list" "$two.list" >&2 || true
diff -r -q "$one.x" "$two.x" >&2 || true
exit 1
