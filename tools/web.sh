#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version into build-web/site/ with Debian's emscripten:
# the page (index.html, its scripts, manifest, icons, service worker), the
# game quintgr.js + .wasm, the computer's engine quintgr-ai.js + .wasm, the
# deck cards.tpg, the points file quintgr.ini and the computer's line values
# quintgr.values. The font tables, the deck, the icons and the values come
# from the native tools, built first in build-web/host. Beside each file that
# compresses it writes FILE.gz (gzip -9) and FILE.br (brotli), for a server
# that sends them as they are (see the README).
#   bash tools/web.sh          build
#   bash tools/web.sh serve    build, then serve it on http://127.0.0.1:8000/
#                              (tools/web_serve.py: the compressed copies)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs="${QUINTGR_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset web-host >/dev/null  # build-web/host: Release, no window
cmake --build build-web/host -j"$jobs" --target quintgr-fontgen default_deck quintgr-icon ai_values
fonts=/usr/share/consolefonts
mkdir -p build-web/host/generated
if [ ! -s build-web/host/generated/font_data.cpp ] || [ build-web/host/quintgr-fontgen -nt build-web/host/generated/font_data.cpp ]; then
  build-web/host/quintgr-fontgen "$fonts/Uni2-VGA8.psf.gz" "$fonts/Uni2-VGA14.psf.gz" build-web/host/generated/font_data.cpp
fi

icons=build-web/host/web-icons
if [ ! -s "$icons/512x512/quintgr.png" ] || [ build-web/host/quintgr-icon -nt "$icons/512x512/quintgr.png" ]; then
  build-web/host/quintgr-icon "$icons" 32 180 192 512
fi

# Debian's emscripten runs its JavaScript optimizer on Debian's own Node
# modules. The preset takes emscripten's toolchain and the files above.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build build-web -j"$jobs"

# The precompressed copies, remade when the file is newer; none for a file
# they would not make smaller (the icons), none left of a file that is gone.
site=build-web/site
find "$site" -type f \( -name '*.gz' -o -name '*.br' \) | while read -r packed; do
  [ -f "${packed%.*}" ] || rm -f "$packed"
done
find "$site" -type f ! -name '*.gz' ! -name '*.br' | while read -r f; do
  size=$(stat -c %s "$f")
  for kind in gz br; do
    [ "$f.$kind" -nt "$f" ] && continue
    case $kind in
      gz) gzip -9 -n -c "$f" > "$f.$kind.tmp" ;;
      br) brotli -q 11 -c "$f" > "$f.$kind.tmp" ;;
    esac
    if [ "$(stat -c %s "$f.$kind.tmp")" -lt $((size * 95 / 100)) ]; then
      mv "$f.$kind.tmp" "$f.$kind"
    else
      rm -f "$f.$kind.tmp" "$f.$kind"
    fi
  done
done

if [ "${1:-}" = serve ]; then
  echo "Serving build-web/site on http://127.0.0.1:8000/ (Ctrl+C stops)"
  exec python3 tools/web_serve.py build-web/site 8000
fi
