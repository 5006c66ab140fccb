#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds quintgr with its default deck and starts the game in the build
# folder, where cards.tpg and quintgr.ini lie (and quintgr.hi is kept).
set -euo pipefail
cd "$(dirname "$0")/.."
# What the build prints goes to standard error, so that the game's own
# output (bash tools/play.sh --games) stands alone on standard output.
bash tools/deps.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target quintgr default_deck >&2
cd build
exec ./quintgr "$@"
