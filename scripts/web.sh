#!/usr/bin/env bash
# The game for the browser, from the same code as the desktop game.
#
#   scripts/web.sh           builds the page into build/web/ (installs what is missing first)
#   scripts/web.sh serve     serves build/web/ on 127.0.0.1 and prints the address
#   scripts/web.sh test      builds, then plays the page in headless Chromium (tests/web/)
#   scripts/web.sh bench     builds, then measures the page in headless Chromium (bench/web/)
#
# The libraries compiled for the browser are kept outside the tree (scripts/web/deps.sh), so a
# build after the first compiles only the game.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
what="${1:-build}"
out="$root/build/web"
jobs="${CLOVER_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Compiled objects are shared between clones of the tree (CI builds a fresh one each time).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"

build() {
    scripts/install-deps.sh
    local deps
    deps="$(CLOVER_WEB_JOBS="$jobs" scripts/web/deps.sh | tail -1)"

    # The sounds: synthesised by the native tool, then stored at 22.05 kHz as 4-bit ADPCM WAVs,
    # an eighth of the size to send and half the memory once decoded (the page plays at 22.05 kHz).
    cmake -S tools/sfx -B build/web-sfx -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCLOVER_SOUND_DIR="$root/build/web-sfx/sounds" >/dev/null
    cmake --build build/web-sfx --target sounds -j "$jobs" >/dev/null
    mkdir -p build/web-sounds-22k
    for wav in build/web-sfx/sounds/*.wav; do
        small="build/web-sounds-22k/$(basename "$wav")"
        if [ ! -f "$small" ] || [ "$wav" -nt "$small" ]; then
            sox -q "$wav" -e ima-adpcm -r 22050 "$small.tmp.wav" && mv "$small.tmp.wav" "$small"
        fi
    done
    for small in build/web-sounds-22k/*.wav; do
        [ -f "build/web-sfx/sounds/$(basename "$small")" ] || rm -f "$small"
    done

    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCLOVER_WEB_DEPS="$deps" -DCLOVER_WEB_SOUNDS="$root/build/web-sounds-22k" \
        -DBUILD_TESTING=OFF -DCLOVER_BENCH=OFF -DCLOVER_WERROR=ON "${launcher[@]}" >/dev/null
    cmake --build build/web-cmake --target clover-farm -j "$jobs"

    rm -rf "$out.new"
    mkdir -p "$out.new/icons"
    cp build/web-cmake/clover-farm.{js,wasm,data} "$out.new/"
    cp web/index.html web/page.js web/manifest.webmanifest "$out.new/"
    cp data/clover-farm.svg "$out.new/icons/"
    for size in 192 512; do
        rsvg-convert -w "$size" -h "$size" data/clover-farm.svg -o "$out.new/icons/icon-$size.png"
    done
    # The service worker names the build by what is in it, so a new build replaces the old one
    # in every browser that has it.
    local files build_id
    files="$(cd "$out.new" && find . -type f | sed 's|^\./||' | sort)"
    build_id="$(cd "$out.new" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)"
    python3 - "$out.new" "$build_id" "$files" <<'PY'
import json, sys
folder, build, files = sys.argv[1], sys.argv[2], sys.argv[3].split()
text = open("web/sw.js").read()
text = text.replace("'@BUILD@'", json.dumps(build)).replace("@FILES@", json.dumps(["./"] + files))
open(folder + "/sw.js", "w").write(text)
PY
    rm -rf "$out"
    mv "$out.new" "$out"
    echo "The page is in $out (build $build_id)"
}

case "$what" in
    build) build ;;
    serve)
        [ -f "$out/index.html" ] || build
        exec node tests/web/serve.mjs "$out" "${2:-8080}"
        ;;
    test)
        build
        tests/web/run.sh "$out"
        ;;
    bench)
        build
        CLOVER_WEB_DIR="$out" tests/web/run.sh --install-only
        CLOVER_WEB_DIR="$out" node bench/web/page_bench.mjs
        ;;
    *)
        echo "usage: scripts/web.sh [build|serve [PORT]|test|bench]" >&2
        exit 2
        ;;
esac
