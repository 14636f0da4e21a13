#!/usr/bin/env bash
# Every C++ file of the project is laid out as .clang-format says: prints the files that are not
# (and how to fix them) and fails. Skipped (exit 77) where clang-format is not installed.
#   check_format.sh SOURCE_DIR
set -euo pipefail
src=${1:?source folder}
command -v clang-format >/dev/null 2>&1 || { echo "clang-format is not installed"; exit 77; }
cd "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h')
fi
mapfile -t bad < <(clang-format --dry-run "${files[@]}" 2>&1 |
                   sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error).*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
    printf 'Not formatted: %s\n' "${bad[@]}"
    echo "Fix with: clang-format -i ${bad[*]}"
    exit 1
fi
echo "${#files[@]} files formatted"
