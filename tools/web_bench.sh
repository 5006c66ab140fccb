#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version and measures it: transfer size, time to the
# rules screen and CPU while waiting, in headless Chromium (tests/web/bench.py).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh
exec /usr/bin/python3 tests/web/bench.py build-web/site
