#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/package.sh --release in a scratch clone without tags: at the commit
# that raises the version and adds its changelog heading it builds X.Y.Z
# (and --source its source archive, the same bytes every time); a
# tree with changes not committed and any later commit (tagged or not) are
# refused with the reason. With --build it also makes the whole release
# package there and checks its version.
#
#   bash tests/packaging/release_test.sh SOURCE WORK [--build]
set -euo pipefail
source="$(cd "$1" && pwd)"
work="$2"
build="${3:-}"
rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"  # the script works inside the clone
trap 'rm -rf "$work"' EXIT
fail() {
  echo "release_test: $*" >&2
  exit 1
}

git clone -q --no-tags "$source" "$work/repo"
cd "$work/repo"
git config user.name Tester
git config user.email tester@quintgr.invalid
# The scripts as they are in the tree under test, committed in the clone.
for file in tools/package.sh packaging/version.cmake packaging/print_version.cmake packaging/changelog.cmake \
    packaging/CMakeLists.txt CMakeLists.txt CHANGELOG.md; do
  cp "$source/$file" "$file"
done
git add -A
git commit -q --allow-empty -m "The tree under test"

# The release commit of 9.9.9.
sed -i 's/^project(quintgr VERSION [0-9.]*/project(quintgr VERSION 9.9.9/' CMakeLists.txt
first="$(grep -n -m1 '^## ' CHANGELOG.md | cut -d: -f1)"
sed -i "${first}i ## 9.9.9 (2027-01-03)\\n\\n- A release made by the test.\\n" CHANGELOG.md
git commit -q -am "Version 9.9.9"
[ -z "$(git tag)" ] || fail "the clone has tags"
version="$(bash tools/package.sh --release --version 2>"$work/err")" || fail "the release commit was refused: $(cat "$work/err")"
[ "$version" = 9.9.9 ] || fail "the release commit builds $version, not 9.9.9"

# The release's source archive: the same bytes twice, saying its version.
archive="$(bash tools/package.sh --release --source 2>"$work/err")" || fail "no source archive: $(cat "$work/err")"
[ "$archive" = out/quintgr-9.9.9.tar.gz ] || fail "the source archive is $archive"
first_sum="$(sha256sum <"$archive")"
sleep 1
bash tools/package.sh --release --source >/dev/null 2>&1
[ "$(sha256sum <"$archive")" = "$first_sum" ] || fail "the source archive differs made twice"
tar -xzOf "$archive" quintgr-9.9.9/.version | grep -q "^9\.9\.9 [0-9]*$" || fail "the archive's .version"
rm -rf out

# A local change: refused, and the file named.
echo "# changed" >>README.md
if bash tools/package.sh --release --version >/dev/null 2>"$work/err"; then fail "a tree with a change was released"; fi
grep -q "not committed" "$work/err" && grep -q "README.md" "$work/err" || fail "the refusal of a changed tree: $(cat "$work/err")"
git checkout -q README.md

# The release, built whole.
if [ "$build" = --build ]; then
  QUINTGR_MAINTAINER="Ann Dev <ann@quintgr.net>" QUINTGR_HOMEPAGE=https://quintgr.net/ \
    QUINTGR_BUG_TRACKER=https://quintgr.net/bugs QUINTGR_SCREENSHOT_URL=https://quintgr.net/board.png \
    bash tools/package.sh --release >"$work/build.log" 2>&1 || { tail -n 20 "$work/build.log" >&2; fail "the release build failed"; }
  deb=(out/quintgr_9.9.9_*.deb)
  [ -f "${deb[0]}" ] || fail "no out/quintgr_9.9.9_*.deb"
  [ "$(dpkg-deb -f "${deb[0]}" Version)" = 9.9.9 ] || fail "the package says $(dpkg-deb -f "${deb[0]}" Version)"
  dpkg-deb --fsys-tarfile "${deb[0]}" | tar -xO ./usr/share/doc/quintgr/changelog.gz | zcat | head -n 1 |
    grep -q "^quintgr (9.9.9) unstable;" || fail "the release's changelog is no unstable 9.9.9 entry"
fi

# A later commit, even tagged as the release: a snapshot, refused.
echo "# later" >>README.md
git commit -q -am "After the release"
git tag v9.9.9
snapshot="$(bash tools/package.sh --version)"
[[ "$snapshot" == 9.9.9+git* ]] || fail "the commit after the release builds $snapshot"
if bash tools/package.sh --release --version >/dev/null 2>"$work/err"; then fail "a later commit was released"; fi
grep -q "released at commit" "$work/err" || fail "the refusal of a later commit: $(cat "$work/err")"
echo "release_test: 9.9.9 at its commit, $snapshot after it; changes and later commits refused"
