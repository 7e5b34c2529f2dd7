#!/usr/bin/env bash
# Builds the browser build (scripts/build-web.sh) and tests it: the stored replays' hashes in
# wasm under Node (with the logic's frames per second), then the page in headless Chromium
# driven by Playwright (web/test): the first frame within 5 s, no console error, logo -> login
# -> lobby by taps, a run played by taps, reloads in the middle of a run and on the retry screen
# that keep coins and best height, the lobby and the run's start compared with the desktop's
# headless screenshots, a run recorded in the page verified on the desktop and under Node, and
# cloud save on one browser profile -> load on a second one through the real save server over
# HTTPS. The desktop game, server and image comparer come from the release build (built here).
#   scripts/test-web.sh                  screenshots go to build/web-test/shots
# Exits with 3 when the tool-chain (Emscripten, Debian's source packages, Chromium, npm's
# playwright-core) cannot be had; any other failure is the build's or a check's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shots="${CC_WEB_SHOTS:-$root/build/web-test/shots}"

if ! command -v chromium >/dev/null && [ -z "${CC_CHROMIUM:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Chromium. Please run: sudo apt-get install -y --no-install-recommends chromium" >&2
    exit 3
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2 || true
  apt-get install -y -qq --no-install-recommends chromium >&2 || { echo "cannot install chromium" >&2; exit 3; }
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "Missing Node.js and npm (Debian's nodejs and npm)" >&2
  exit 3
fi

status=0
"$root/scripts/build-web.sh" || status=$?
[ $status -eq 0 ] || exit $status

# The stored test replays give the table's hashes in the wasm build too (under Node; Node's own
# fetch would make Emscripten's loader read the .wasm's path as a URL).
echo "stored replays in wasm under Node:"
if ! node --no-experimental-fetch "$root/build/web-node/replay-table.js" "$root/tests/replays" \
  "$root/assets" >"$root/build/web-node/replay-table.txt"; then
  grep -v '^ok' "$root/build/web-node/replay-table.txt" >&2
  echo "FAIL the stored replays' hashes in wasm" >&2
  exit 1
fi
tail -n 1 "$root/build/web-node/replay-table.txt"

# The desktop programs the page is compared with and talks to, from the release build.
export CCACHE_BASEDIR="$root"
(cd "$root" && cmake --preset release >/dev/null &&
  cmake --build --preset release -j "${CC_WEB_JOBS:-$(nproc)}" --target comboclimb comboclimb-server image-diff \
    >"$root/build/web-node/release-build.log" 2>&1) || {
  tail -n 30 "$root/build/web-node/release-build.log" >&2
  echo "FAIL the release build of the desktop programs" >&2
  exit 1
}
release="$root/build/release"
export CC_DESKTOP_GAME="$release/src/app/comboclimb" CC_SAVE_SERVER="$release/server/src/comboclimb-server"
export CC_IMAGE_DIFF="$release/tools/image-diff/image-diff" CC_NODE_GAME="$root/build/web-node/comboclimb-node.js"
# The page's settings for the desktop and the Node build too (no save server, no key files), with
# the resources named, so the screenshots compare like with like.
export CC_DESKTOP_SETTINGS="$root/build/web-node/settings.toml"
sed -e 's|^save_server_url = .*|save_server_url = ""|' -e 's|^ca_file = .*|ca_file = ""|' \
  -e 's|^identity_key_file = .*|identity_key_file = ""|' \
  -e "s|^resource_root = .*|resource_root = \"$root/assets\"|" \
  "$root/config/comboclimb.toml" >"$CC_DESKTOP_SETTINGS"

# playwright-core only, as the lock file pins it: it drives the Chromium above and downloads
# no browser of its own.
cd "$root/web/test"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  if ! npm ci --no-audit --no-fund --ignore-scripts >npm.log 2>&1; then
    cat npm.log >&2
    echo "cannot install playwright-core from npm" >&2
    exit 3
  fi
  rm -f npm.log
fi
node web-test.js "$root/build/web" "$shots"
