#!/usr/bin/env bash
# Builds the game, the save server and the tests for 64-bit ARM (the phone's CPU) with Debian's
# cross tool-chain and runs the whole test suite under qemu-aarch64.
#   scripts/test-arm64.sh [ctest arguments...]
# Exits with 3 when the tool-chain or the arm64 libraries cannot be had (no root, no network);
# any other failure is the build's or a test's.
# The arm64 libraries are unpacked into a private folder ($CC_ARM64_SYSROOT, by default
# ~/.cache/comboclimb/arm64-sysroot, shared by every clone) instead of being installed as :arm64 packages: installing them would pull
# the host's own copies of libc, OpenSSL and the rest to the same version, which rebuilds every
# other build tree on the machine. The host gets only the cross compiler and qemu.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sysroot="${CC_ARM64_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/comboclimb/arm64-sysroot}"
jobs="${CC_ARM64_JOBS:-$(nproc)}"

# Tools on the host.
host=(g++-aarch64-linux-gnu qemu-user)
# What the game, the server and the tests link, for arm64 (arch "all" headers included: the cross
# build and the programs under qemu look only inside the sysroot, fonts included).
# libjack-jackd2-dev settles an either/or of SDL_mixer.
target=(libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsdl2-image-dev libasound2-dev libssl-dev zlib1g-dev libcurl4-openssl-dev libsqlite3-dev
  libpq-dev libcpp-httplib-dev libtomlplusplus-dev libfontconfig-dev libboost-dev
  libjack-jackd2-dev nlohmann-json3-dev libcli11-dev fonts-dejavu-core fonts-wqy-microhei)

missing=()
for pkg in "${host[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
needs_arch=0
dpkg --print-foreign-architectures | grep -qx arm64 || needs_arch=1
if [ ${#missing[@]} -gt 0 ] || [ $needs_arch -eq 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing the arm64 tool-chain. Please run:"
    echo "  sudo sh -c 'dpkg --add-architecture arm64 && apt-get update && apt-get install -y --no-install-recommends ${host[*]}'"
    exit 3
  fi
  export DEBIAN_FRONTEND=noninteractive
  [ $needs_arch -eq 1 ] && dpkg --add-architecture arm64
  apt-get update -qq || true
  if [ ${#missing[@]} -gt 0 ] && ! apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "cannot install ${missing[*]}" >&2
    exit 3
  fi
fi

# The sysroot: every arm64 (and arch "all") package the list needs, resolved by apt against an
# empty package state and unpacked, libc and compiler headers left to the cross tool-chain.
stamp="$sysroot/.packages"
wanted="$(printf '%s\n' "${target[@]}")"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  echo "Unpacking the arm64 libraries into $sysroot"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/archives/partial" "$work/lists"
  : >"$work/status"
  apt_opts=(-o "Dir::State::status=$work/status" -o "Dir::Cache::archives=$work/archives"
    -o "Debug::NoLocking=1" -o "APT::Get::AllowUnauthenticated=false")
  arm=()
  for pkg in "${target[@]}"; do
    case "$pkg" in nlohmann-json3-dev | libcli11-dev | fonts-*) arm+=("$pkg") ;; *) arm+=("$pkg:arm64") ;; esac
  done
  if ! apt-get install -y -qq --download-only --no-install-recommends "${apt_opts[@]}" "${arm[@]}" \
      >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    echo "cannot fetch the arm64 libraries" >&2
    exit 3
  fi
  rm -rf "$sysroot"
  mkdir -p "$sysroot/usr/lib" "$sysroot/usr/bin" "$sysroot/usr/sbin"
  # The merged /usr of current Debian, so that links between /lib and /usr/lib resolve.
  ln -s usr/lib "$sysroot/lib"
  ln -s usr/bin "$sysroot/bin"
  ln -s usr/sbin "$sysroot/sbin"
  for deb in "$work"/archives/*.deb; do
    case "$(basename "$deb")" in
      # The cross tool-chain brings its own C library and C++ headers.
      libc6-dev_* | linux-libc-dev_* | libstdc++-*-dev_* | libgcc-*-dev_* | libc-dev-bin_*) continue ;;
      *_arm64.deb | *_all.deb) dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$sysroot" ;;
    esac
  done
  # Absolute links point into the sysroot, not at the host.
  find "$sysroot" -type l -lname '/*' | while read -r link; do
    ln -sfn "$sysroot$(readlink "$link")" "$link"
  done
  echo "$wanted" >"$stamp"
fi

export CCACHE_BASEDIR="$root"
export CC_ARM64_SYSROOT="$sysroot"
cd "$root"
# A build tree made against another sysroot keeps its library paths: start it again.
cache="$root/build/arm64-release/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qF "$sysroot/" "$cache"; then rm -f "$cache"; fi
cmake --preset arm64-release >/dev/null
cmake --build --preset arm64-release -j "$jobs"
ctest --preset arm64-release -j "$jobs" "$@"
