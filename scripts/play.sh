#!/usr/bin/env bash
# Installs what is missing, builds Clover Farm and plays it: in a window when there is a display,
# otherwise the built-in demo runs headless and writes screenshots into ./screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release -B build/play -DCLOVER_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build/play -j "$(nproc 2>/dev/null || echo 2)"
exec build/play/clover-farm "$@"
