#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_ttf, SDL2_mixer, zlib,
# SQLite, OpenSSL's libcrypto) for WebAssembly with Debian's Emscripten, from Debian's source
# packages of the same versions the desktop build uses, into a private prefix shared by every
# clone:
#   scripts/web-sysroot.sh            prints the prefix on its last line
#   CC_WEB_SYSROOT=DIR                another prefix (default ~/.cache/comboclimb/web-sysroot)
# Debian's Emscripten ships a frozen library cache: its ports (-sUSE_SDL=2 and the rest) would
# download sources and fail, so they are built here once instead. The header-only libraries
# (nlohmann/json, toml++, CLI11) are copied from the host's packages.
# Exits with 3 when Emscripten or the source packages cannot be had (no root, no registry).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="${CC_WEB_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/comboclimb/web-sysroot}"
jobs="${CC_WEB_JOBS:-$(nproc)}"

# Source package and version: the versions of Debian 12 the desktop build links.
sources=(
  "zlib=1:1.2.13.dfsg-1"
  "libsdl2=2.26.5+dfsg-1"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "sqlite3=3.40.1-2+deb12u2"
  "openssl=3.0.19-1~deb12u2"
)
# The recipe's own version: a change here rebuilds the prefix.
recipe="$(printf '%s\n' "${sources[@]}"; sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)"
stamp="$prefix/.recipe"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  echo "$prefix"
  exit 0
fi

host=(emscripten dpkg-dev tcl nlohmann-json3-dev libtomlplusplus-dev libcli11-dev)
missing=()
for pkg in "${host[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing the web tool-chain. Please run:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 3
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
    echo "cannot install ${missing[*]}" >&2
    exit 3
  fi
fi

# Source packages come from the registry the machine already uses: a deb-src entry for each
# of its Debian suites, in a list of apt's own that this script owns.
src_list=/etc/apt/sources.list.d/comboclimb-deb-src.sources
if ! apt-get source --print-uris -qq zlib >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt has no source packages (deb-src). Please run as root: $0" >&2
    exit 3
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$src_list"
  else
    # A classic one-line sources.list.
    grep -hE '^deb +(\[[^]]*\] +)?https?://[^ ]*debian' /etc/apt/sources.list 2>/dev/null |
      sed 's/^deb /deb-src /' >"${src_list%.sources}.list" || true
  fi
  apt-get update -qq >&2 || true
  if ! apt-get source --print-uris -qq zlib >/dev/null 2>&1; then
    echo "cannot reach Debian's source packages" >&2
    exit 3
  fi
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/web-sysroot.XXXXXX")"
trap 'rm -rf "$work"' EXIT
log="$work/build.log"
staging="$prefix.new"
rm -rf "$staging"
mkdir -p "$staging/include" "$staging/lib"

started=$SECONDS
step() {  # how long each library took, for the note on a cold cache
  echo "web sysroot: $1 ready after $((SECONDS - started)) s" >&2
}
fail() {
  tail -n 60 "$log" >&2
  echo "web sysroot: $1 failed (log above)" >&2
  exit 1
}

echo "Building the web libraries into $prefix (a few minutes, once)" >&2
cd "$work"
for entry in "${sources[@]}"; do
  # The security suite replaces its sources when it updates: the version it offers now stands
  # in for a pinned one that is gone (the same fixes and later ones).
  if ! apt-get source -qq --download-only -o APT::Sandbox::User=root "$entry" >>"$log" 2>&1; then
    echo "web sysroot: ${entry%%=*} $entry is gone from the registry, taking its current version" >&2
    if ! apt-get source -qq --download-only -o APT::Sandbox::User=root "${entry%%=*}" >>"$log" 2>&1; then
      cat "$log" >&2
      echo "cannot fetch the source package $entry" >&2
      exit 3
    fi
  fi
done
# dpkg-source applies Debian's patches (the same fixes the desktop libraries have).
for dsc in *.dsc; do dpkg-source -x "$dsc" >>"$log" 2>&1 || fail "unpacking $dsc"; done
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"
export NODE_PATH=/usr/share/nodejs
cflags="-O2"
cmake_lib() {  # name source-dir cmake-options...
  local name="$1" dir="$2"
  shift 2
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_PREFIX_PATH="$staging" \
    -DCMAKE_FIND_ROOT_PATH="$staging" -DCMAKE_C_FLAGS="$cflags" -DBUILD_SHARED_LIBS=OFF "$@" \
    >>"$log" 2>&1 || fail "configuring $name"
  cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1 || fail "building $name"
  cmake --install "$work/build-$name" >>"$log" 2>&1 || fail "installing $name"
  step "$name"
}

# zlib: its C files as they are (Debian's source drops the Windows files its CMake list names).
(
  set -e
  cd "$(srcdir zlib)"
  objs=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
      inftrees trees uncompr zutil; do
    emcc $cflags -DHAVE_UNISTD_H -c "$c.c" -o "$work/z-$c.o"
    objs+=("$work/z-$c.o")
  done
  emar rcs "$staging/lib/libz.a" "${objs[@]}"
  cp zlib.h zconf.h "$staging/include/"
) >>"$log" 2>&1 || fail "building zlib"
step zlib
cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON
cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_INCLUDE_DIR="$staging/include" -DZLIB_LIBRARY="$staging/lib/libz.a"
cmake_lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$staging/lib/cmake/SDL2" \
  -DFreetype_DIR="$staging/lib/cmake/freetype" \
  -DFREETYPE_INCLUDE_DIRS="$staging/include/freetype2" -DFREETYPE_LIBRARY="$staging/lib/libfreetype.a"
# Sound is synthesised by the game and handed to the mixer as raw samples: no codecs.
cmake_lib sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$staging/lib/cmake/SDL2"

# SQLite: its amalgamation (made with tclsh) compiled as one file; the browser has one thread.
(
  set -e
  cd "$(srcdir sqlite3)"
  mkdir -p bld && cd bld
  ../configure --disable-tcl --disable-readline --enable-threadsafe=no
  make sqlite3.c sqlite3.h
  emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$staging/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$staging/include/"
) >>"$log" 2>&1 || fail "building sqlite3"
step sqlite3

# OpenSSL: libcrypto alone (hashes, PBKDF2, AES, RSA signatures), no assembler, no threads.
(
  set -e
  cd "$(srcdir openssl)"
  emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
    no-tests no-ui-console no-sock no-afalgeng no-secure-memory --prefix="$staging" --libdir=lib
  # Configure takes emcc's "em" for a cross prefix and would call "ememcc".
  sed -i 's|^CROSS_COMPILE=.*$|CROSS_COMPILE=|' Makefile
  emmake make -j "$jobs" build_generated
  emmake make -j "$jobs" libcrypto.a
  cp libcrypto.a "$staging/lib/"
  mkdir -p "$staging/include/openssl"
  cp include/openssl/*.h "$staging/include/openssl/"
) >>"$log" 2>&1 || fail "building openssl"
step openssl

# Header-only libraries from the host's packages.
for dir in nlohmann toml++ CLI; do
  cp -r "/usr/include/$dir" "$staging/include/"
done

echo "$recipe" >"$staging/.recipe"
rm -rf "$prefix"
mv "$staging" "$prefix"
echo "$prefix"
