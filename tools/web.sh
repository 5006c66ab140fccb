#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version into build-web/site/ with Debian's emscripten:
# index.html, quintgr.js, quintgr.wasm, the deck cards.tpg and the points
# file quintgr.ini. The font tables and the deck come from the native tools,
# built first in build-web/host.
#   bash tools/web.sh          build
#   bash tools/web.sh serve    build, then serve it on http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs="${QUINTGR_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

cmake -S . -B build-web/host -DCMAKE_BUILD_TYPE=Release -DQUINTGR_SDL=OFF >/dev/null
cmake --build build-web/host -j"$jobs" --target quintgr-fontgen default_deck
fonts=/usr/share/consolefonts
mkdir -p build-web/host/generated
if [ ! -s build-web/host/generated/font_data.cpp ] || [ build-web/host/quintgr-fontgen -nt build-web/host/generated/font_data.cpp ]; then
  build-web/host/quintgr-fontgen "$fonts/Uni2-VGA8.psf.gz" "$fonts/Uni2-VGA14.psf.gz" build-web/host/generated/font_data.cpp
fi

# Debian's emscripten runs its JavaScript optimizer on Debian's own Node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DQUINTGR_WERROR=ON \
  -DQG_FONT_CPP="$PWD/build-web/host/generated/font_data.cpp" -DQG_DECK="$PWD/build-web/host/cards.tpg" \
  2>&1 >/dev/null | { grep -v '^configure: ' >&2 || true; }
cmake --build build-web -j"$jobs"

if [ "${1:-}" = serve ]; then
  echo "Serving build-web/site on http://127.0.0.1:8000/ (Ctrl+C stops)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
fi
