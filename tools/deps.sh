#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages quintgr needs, when they are missing. As root
# it runs apt-get; otherwise it prints the line to run.
#
#   bash tools/deps.sh            everything: build, play and every test
#   bash tools/deps.sh package    only what tools/package.sh needs
set -euo pipefail

build=(
  cmake g++ make pkg-config git
  libsdl2-dev libpng-dev zlib1g-dev
  console-setup-linux
)
package=(dpkg-dev file lintian)
tests=(
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick python3 openbox
  clang libclang-rt-14-dev
  desktop-file-utils appstream
  emscripten brotli chromium chromium-driver python3-selenium
)
# The page's linter (tools/lint_web.sh) runs on Node.js and npm: Debian's,
# unless the machine has them already (a Node.js of its own brings npm).
command -v node >/dev/null || tests+=(nodejs)
command -v npm >/dev/null || tests+=(npm)
case "${1:-all}" in
  all) packages=("${build[@]}" "${package[@]}" "${tests[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  *) echo "usage: bash tools/deps.sh [package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "quintgr needs these packages; please run:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
