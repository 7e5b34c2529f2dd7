#!/usr/bin/env bash
# Builds the game, the save server and the tests with clang 16 (the compiler family of the
# Android tool-chain) with every warning as an error, and runs the tests.
#   scripts/test-clang.sh [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${CC_CLANG_JOBS:-$(nproc)}"
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
cd "$root"
cmake --preset clang-release >/dev/null
cmake --build --preset clang-release -j "$jobs"
ctest --preset clang-release -j "$jobs" "$@"
