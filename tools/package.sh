#!/usr/bin/env bash
# Builds the Debian package out/quintgr_<version>_<arch>.deb: a build for
# /usr without the tests (the programs in /usr/games, as Debian wants of a
# game), with Debian's hardening flags, packed by CPack
# (Depends computed from the binaries by dpkg-shlibdeps), then checked by
# lintian, which must report no errors. Install it with
#   sudo apt-get install ./out/quintgr_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
build=build-package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

rm -rf "$build/package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)

debs=("$build"/package/quintgr_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: no package was made" >&2; exit 1; }
mkdir -p out
rm -f out/quintgr_*.deb
cp "${debs[0]}" out/
deb="out/$(basename "${debs[0]}")"

# As root lintian says it had rather not run so; that is no fault of the package.
lintian --fail-on error --display-level ">=info" --info "$deb"
echo "$deb"
