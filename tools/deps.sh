#!/usr/bin/env bash
# Installs the Debian packages quintgr needs to build, play and test, when
# they are missing. As root it runs apt-get; otherwise it prints the line to run.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
  console-setup-linux
  xvfb xauth xdotool imagemagick
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream
  emscripten chromium chromium-driver python3-selenium
)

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
