#!/usr/bin/env bash
# Builds the browser build (scripts/build-web.sh) and tests it in headless Chromium driven by
# Playwright (web/test): the first frame within 5 s, no console error, logo -> login -> lobby
# by taps, a run played by taps, a reload that keeps coins and best height.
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
