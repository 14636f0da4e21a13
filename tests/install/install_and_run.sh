#!/bin/bash
# Installs the built game into a fresh prefix, moves the prefix elsewhere (so nothing of the build or
# source tree is on the way) and plays the house headless from there: the program must read its
# assets and sounds from the prefix and load the scene without an error line.
#   install_and_run.sh CMAKE BUILD_DIR BINDIR
set -euo pipefail
cmake_bin=$1 build=$2 bindir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake_bin" --install "$build" --prefix "$work/first" > "$work/install.log"
mv "$work/first" "$work/moved"
prefix=$work/moved
for f in "$bindir/clover-farm" share/clover-farm/assets/project.json share/clover-farm/assets/scenes/house.json \
         share/clover-farm/sounds/Clicked.wav share/applications/clover-farm.desktop \
         share/icons/hicolor/scalable/apps/clover-farm.svg; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -q '^Exec=clover-farm' "$prefix/share/applications/clover-farm.desktop"
cd "$work"
"$prefix/$bindir/clover-farm" --headless --scene house --frames 5 --log trace --dump dump.json > run.log 2>&1 || {
    cat run.log; exit 1; }
grep -q "Assets from $prefix/share/clover-farm/assets, sounds from $prefix/share/clover-farm/sounds" run.log || {
    echo "the installed game did not read its own data:"; grep "Assets from" run.log; exit 1; }
grep -q '"errors": 0' dump.json || { echo "error lines:"; grep -i error run.log | head; exit 1; }
grep -q '"scene": "house"' dump.json
echo "installed, moved and played from $prefix"
