#!/usr/bin/env bash
# Runs every benchmark briefly (a few iterations each): a bench that no longer builds its scene,
# finds nothing to do or crashes fails here, long before anyone reads its figures.
# Usage: smoke.sh path/to/clover_bench
set -uo pipefail
bench="$1"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_min_time=0.001 >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ]; then
    echo "clover_bench exited with $rc" >&2
    exit 1
fi
if grep -q "ERROR OCCURRED" "$out"; then
    echo "a benchmark stopped with an error (above)" >&2
    exit 1
fi
count="$(grep -c '^BM_' "$out")"
if [ "$count" -eq 0 ]; then
    echo "no benchmark ran" >&2
    exit 1
fi
echo "$count benchmarks ran"
