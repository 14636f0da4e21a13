#!/usr/bin/env bash
# Plays the built page (build/web/, or the folder given) in headless Chromium: the tests in
# tests/web/*.test.mjs, with puppeteer-core (from npm, pinned in package-lock.json) driving it.
# --install-only: only installs the driver.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
[ "${1:-}" = --install-only ] && exit 0
export CLOVER_WEB_DIR="$(cd "${1:-../../build/web}" && pwd)"
# One file at a time (each starts its own browser and server), and in a way node 18 runs too.
status=0
for t in ./*.test.mjs; do
    node --test "$t" || status=1
done
exit "$status"
