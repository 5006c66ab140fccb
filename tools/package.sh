#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package out/quintgr_<version>_<arch>.deb: a build for
# /usr without the tests (the programs in /usr/games, as Debian wants of a
# game), with Debian's hardening flags, packed by CPack
# (Depends computed from the binaries by dpkg-shlibdeps), then checked by
# lintian, which must report nothing; beside it the debug symbols,
# out/quintgr-dbgsym_<version>_<arch>.ddeb. Install it with
#   sudo apt-get install ./out/quintgr_*.deb
#
#   bash tools/package.sh              a local build
#   bash tools/package.sh --release    a release: needs the maintainer
#       (DEBFULLNAME and DEBEMAIL, or QUINTGR_MAINTAINER="Name <address>")
#       and QUINTGR_HOMEPAGE, QUINTGR_BUG_TRACKER, QUINTGR_SCREENSHOT_URL;
#       refuses a tree with changes not committed and a commit that is no
#       release (see packaging/version.cmake)
#   --source                           instead of the package, the source
#       archive out/quintgr-<version>.tar.gz of the commit (git archive;
#       the same bytes every time)
#   --version                          only print the version it would build
#   --no-lintian                       skip the lintian check
#
# Those four settings are taken from the environment when set, and may be
# given for a local build too. Every timestamp in the package is the last
# commit's (SOURCE_DATE_EPOCH), and the file modes do not depend on the
# caller's umask, so the same commit gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 0022
release=OFF
lint=yes
what=deb
for arg in "$@"; do
  case "$arg" in
    --release) release=ON ;;
    --no-lintian) lint=no ;;
    --source) what=source ;;
    --version) what=version ;;
    *) echo "usage: bash tools/package.sh [--release] [--source | --version] [--no-lintian]" >&2; exit 2 ;;
  esac
done

refuse() {
  echo "package.sh: no release: $*" >&2
  exit 1
}
in_git=no
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ] && in_git=yes
if [ "$release" = ON ]; then
  if [ "$in_git" = yes ]; then
    changed="$(git status --porcelain --untracked-files=no)"
    [ -z "$changed" ] || refuse "the tree has changes that are not committed (a release is built from a commit alone):
$changed"
  elif [ ! -f .version ]; then
    refuse "this tree has no git history and is no source archive made by tools/package.sh --source"
  fi
fi

bash tools/deps.sh package
# The version, and whether this commit is the release it names.
version_file="$(mktemp)"
cmake -DOUT="$version_file" -P packaging/print_version.cmake >/dev/null
{ read -r version; read -r is_release; read -r why; } <"$version_file"
rm -f "$version_file"
[ "$release" = ON ] && [ "$is_release" != ON ] && refuse "$why"
if [ "$what" = version ]; then
  echo "$version"
  exit 0
fi

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ "$in_git" = yes ]; then
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
  elif [ -f .version ]; then
    SOURCE_DATE_EPOCH="$(cut -d' ' -f2 .version)"
  else
    # A source tree without git history: the date of the newest changelog entry.
    newest="$(sed -n 's/^## [0-9.]* (\([0-9-]*\))$/\1/p' CHANGELOG.md | head -n 1)"
    SOURCE_DATE_EPOCH="$(date -u -d "$newest" +%s)"
  fi
fi
export SOURCE_DATE_EPOCH

if [ "$what" = source ]; then
  [ "$in_git" = yes ] || { echo "package.sh: --source needs the git history" >&2; exit 1; }
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "package.sh: changes that are not committed are not in the source archive" >&2
  # git archive gives every file the commit's time and its mode from git;
  # .version tells a build of the unpacked tree its version.
  mkdir -p out
  extra="$(mktemp -d)"
  trap 'rm -rf "$extra"' EXIT
  printf '%s %s\n' "$version" "$SOURCE_DATE_EPOCH" >"$extra/.version"
  touch -d "@$SOURCE_DATE_EPOCH" "$extra/.version"
  archive="out/quintgr-$version.tar.gz"
  git -c tar.umask=0022 archive --format=tar --prefix="quintgr-$version/" --add-file="$extra/.version" HEAD |
    gzip -9 -n >"$archive"
  echo "$archive"
  exit 0
fi

jobs="${QUINTGR_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
build=build-package

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null)"; then
    # A source tree without git history: the date of the newest changelog entry.
    newest="$(sed -n 's/^## [0-9.]* (\([0-9-]*\))$/\1/p' CHANGELOG.md | head -n 1)"
    SOURCE_DATE_EPOCH="$(date -u -d "$newest" +%s)"
  fi
fi
export SOURCE_DATE_EPOCH

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

settings=(-DQUINTGR_RELEASE="$release")
for name in QUINTGR_MAINTAINER QUINTGR_HOMEPAGE QUINTGR_BUG_TRACKER QUINTGR_SCREENSHOT_URL; do
  [ -n "${!name:-}" ] && settings+=("-D$name=${!name}")
done

rm -rf "$build/package"
mkdir -p "$build"
# --fresh: no setting lingers from an earlier run of a build folder.
if ! cmake --fresh -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games "${settings[@]}" >"$build/configure.log" 2>&1; then
  grep -A3 "CMake Error" "$build/configure.log" >&2 || cat "$build/configure.log" >&2
  echo "package.sh: configuring failed (all of it in $build/configure.log)" >&2
  exit 1
fi
cmake --build "$build" -j"$jobs" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)

debs=("$build"/package/quintgr_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: no package was made" >&2; exit 1; }
mkdir -p out
rm -f out/quintgr_*.deb out/quintgr-dbgsym_*.ddeb
cp "${debs[0]}" out/
deb="out/$(basename "${debs[0]}")"
# CPack's debug-symbols package lists its staging folder in md5sums (so
# its bytes depend on the folder) and leaves the .debug files executable:
# it is packed again here, as Debian's own dbgsym packages are, its doc
# folder a link to the game's.
ddebs=("$build"/package/quintgr-dbgsym_*.ddeb)
[ -f "${ddebs[0]}" ] || { echo "package.sh: no debug symbols package was made" >&2; exit 1; }
ddeb="out/$(basename "${ddebs[0]}")"
repack="$(mktemp -d)"
dpkg-deb -R "${ddebs[0]}" "$repack/root"
find "$repack/root/usr/lib/debug" -type f -name '*.debug' -exec chmod 0644 {} +
mkdir -p "$repack/root/usr/share/doc"
ln -s quintgr "$repack/root/usr/share/doc/quintgr-dbgsym"
(cd "$repack/root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$repack/root/DEBIAN/md5sums"
find "$repack/root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$repack/root" "$ddeb" >/dev/null
rm -rf "$repack"

# No address from the documentation's examples may reach a package: look
# through every file, compressed ones too.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -e "$deb" "$unpacked/DEBIAN"
placeholder='example''.org'
while IFS= read -r -d '' file; do
  if zcat -f "$file" | grep -a -q -i -F "$placeholder"; then
    echo "package.sh: ${file#"$unpacked"/} names $placeholder" >&2
    exit 1
  fi
done < <(find "$unpacked" -type f -print0)

# As root lintian says it had rather not run so; that is no fault of the package.
# The debug symbols alone: lintian cannot tell, without the game's package,
# where the doc folder's link points, and says so as information.
if [ "$lint" = yes ]; then
  lintian -E -I -L +pedantic --fail-on error,warning,info,pedantic,experimental --info "$deb"
  lintian -E -I -L +pedantic --fail-on error,warning "$ddeb"
fi
echo "$deb"
echo "$ddeb"
