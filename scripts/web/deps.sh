#!/usr/bin/env bash
# Makes what the browser build needs: Debian's emscripten and Chromium, and the libraries the
# game links (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf with FreeType, Box2D) compiled to
# WebAssembly from Debian's own source packages. The compiled libraries are kept in a cache
# folder named after the compiler's and the sources' versions, so a second run (and CI) finds
# them and rebuilds nothing. Safe to run any number of times. Uses sudo when not root.
#
# Prints the cache folder (its include/ and lib/) as the last line of its output.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi

# ---- Debian packages: the compiler, the browser, the icon maker, the sound synthesiser's build
packages=(emscripten chromium librsvg2-bin sox)
# The browser tests' driver runs on node; any node and npm on the PATH will do.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

# Emscripten's JavaScript optimiser looks for its modules in Debian's node folder, which a node
# from elsewhere earlier on the PATH does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# ---- the libraries, from Debian's sources (these are the versions the desktop build uses)
sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype box2d)
emver="$(emcc -dumpversion 2>/dev/null || echo unknown)"
versions="emscripten-$emver"
for s in "${sources[@]}"; do
    v="$(apt-cache showsrc "$s" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
    versions+=" $s-${v:-none}"
done
# Raised when the way the libraries are built below changes.
recipe=1
cache_root="${CLOVER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/clover-farm/web-deps}"
key="$(printf '%s %s' "$versions" "$recipe" | sha256sum | cut -c1-16)"
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Source packages need deb-src lines: the same archives and suites as the binary ones.
if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | sed -n 's/^Version: //p')" ]; then
    if [ -n "${CLOVER_WEB_SOURCES_ADDED:-}" ]; then
        echo "no source packages even with deb-src lines added: see /etc/apt/sources.list.d/clover-farm-src.*" >&2
        exit 1
    fi
    list=/etc/apt/sources.list.d/clover-farm-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${as_root[@]}" tee "$list" >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${as_root[@]}" tee /etc/apt/sources.list.d/clover-farm-src.list >/dev/null
    fi
    "${as_root[@]}" apt-get update -qq
    # The versions, and so the cache key, are known only now.
    CLOVER_WEB_SOURCES_ADDED=1 exec "$0" "$@"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/clover-web-deps.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "Building the web libraries into $prefix (once for these versions: $versions)"
for s in "${sources[@]}"; do
    apt-get source --download-only -qq "$s" >/dev/null 2>&1 ||
        { echo "cannot fetch the source package $s" >&2; exit 1; }
done
for f in *.orig.tar.*; do tar xf "$f"; done
rm -rf "$prefix.partial"
mkdir -p "$prefix.partial"
stage="$prefix.partial"
jobs="${CLOVER_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Every library finds the ones before it in the staging folder, and nothing of the host's.
configure() {
    local src="$1"; shift
    emcmake cmake -S "$src" -B "build-$src" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_PREFIX_PATH=/ \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "$@" >"log-$src" 2>&1 ||
        { cat "log-$src" >&2; exit 1; }
    cmake --build "build-$src" -j "$jobs" >>"log-$src" 2>&1 || { tail -40 "log-$src" >&2; exit 1; }
    cmake --install "build-$src" >>"log-$src" 2>&1 || { tail -40 "log-$src" >&2; exit 1; }
}

configure SDL2-2.* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
configure freetype-2.* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
configure SDL2_image-2.* -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG_SAVE=OFF
configure SDL2_mixer-2.* -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_WAVE=ON
configure SDL2_ttf-2.* -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
configure box2d-2.* -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

echo "$versions" >"$stage/VERSIONS"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "$prefix"
