#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every test twice: a plain build with warnings as errors,
# then one under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer;
# between them the browser build and its test in headless Chromium; then
# builds the Debian package, checks it with lintian and checks that it is
# reproducible and that a release commit builds its release. First of all
# the page's scripts are linted (tools/lint_web.sh). QUINTGR_JOBS sets the
# number of parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs="${QUINTGR_JOBS:-$(nproc)}"

bash tools/lint_web.sh

cmake --preset plain >/dev/null          # build-test: RelWithDebInfo, warnings as errors
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

# The browser build, played in headless Chromium against the native program.
bash tools/web.sh
/usr/bin/python3 tests/web/browser_test.py build-web/site build-test/quintgr

cmake --preset sanitize >/dev/null       # build-asan: Debug, -DQUINTGR_SANITIZE=ON
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$jobs")

# The Debian package, checked by lintian; then built twice more from two
# clones, which must give the same bytes.
bash tools/package.sh
bash tools/repro_check.sh
# A release commit (made in a scratch clone without tags) builds X.Y.Z.
bash tests/packaging/release_test.sh . build-release-test --build

if [ -x tools/fuzz.sh ]; then
  bash tools/fuzz.sh smoke
fi
