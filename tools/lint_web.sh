#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the page's scripts (web/*.js): each one parses (node --check), and
# ESLint passes with the project's config (eslint.config.js). ESLint comes
# from the npm registry at the versions of package-lock.json, installed into
# node_modules/ by npm ci.
set -euo pipefail
cd "$(dirname "$0")/.."
for script in web/*.js; do
  node --check "$script"
done
if [ ! -x node_modules/.bin/eslint ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
node_modules/.bin/eslint --max-warnings 0 eslint.config.js web
echo "lint_web: the page's scripts pass"
