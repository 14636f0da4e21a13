#!/usr/bin/env bash
# Installs what is missing, builds Clover Farm with warnings as errors and runs every test.
# Usage: scripts/test.sh [release|debug|asan]   (default: release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

scripts/install-deps.sh
cmake --preset "$preset" -DCLOVER_WERROR=ON -DBUILD_TESTING=ON >/dev/null
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
