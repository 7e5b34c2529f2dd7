#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html, comboclimb.js, comboclimb.wasm and
# the data package (comboclimb.data with its loader data.js: the resources and the fonts), each
# also gzip-compressed (.gz) for a server that sends precompressed files; and build/web-node/,
# the same game for Node.js (comboclimb-node.js: the replay check of the wasm build; replay-table.js: the
# stored replays' hashes).
#   scripts/build-web.sh            then serve build/web/ (comboclimb-server serve --web-root)
# Exits with 3 when the web tool-chain (Emscripten, Debian's source packages) cannot be had.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${CC_WEB_JOBS:-$(nproc)}"
out="$root/build/web"

status=0
sysroot="$("$root/scripts/web-sysroot.sh" | tail -n 1)" || status=$?
[ $status -eq 0 ] || exit $status
# Debian's Python with Debian's fonttools (another python3 on PATH may lack it).
if ! /usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      python3-fonttools >&2 || exit 3
  else
    echo "Missing fonttools. Please run: sudo apt-get install -y python3-fonttools" >&2
    exit 3
  fi
fi

export CC_WEB_SYSROOT="$sysroot"
# Emscripten's optimiser needs acorn, which Debian keeps in its own Node folder.
export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR="$root"
cd "$root"
cmake --preset web-release >/dev/null
cmake --build --preset web-release -j "$jobs"

mkdir -p "$out"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/assets" "$stage/fonts" "$stage/config"
cp -r assets/. "$stage/assets/"
# The settings the page starts with: the repository's, without the desktop's files (a page
# reads no key or certificate files; the browser checks the server's certificate) and without a
# save server unless CC_WEB_SAVE_SERVER names one.
sed -e "s|^save_server_url = .*|save_server_url = \"${CC_WEB_SAVE_SERVER:-}\"|" \
  -e 's|^ca_file = .*|ca_file = ""|' -e 's|^identity_key_file = .*|identity_key_file = ""|' \
  config/comboclimb.toml >"$stage/config/comboclimb.toml"
fonts=/usr/share/fonts/truetype
cp "$fonts/dejavu/DejaVuSans.ttf" "$fonts/dejavu/DejaVuSans-Bold.ttf" "$stage/fonts/"
# The CJK face cut down to the characters of the game's texts (all four languages) and the
# printable ASCII and Latin-1 ranges: a few hundred KB instead of 5 MB.
python3 - "$stage/chars.txt" assets/i18n/terms.csv <<'PY'
import sys
chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
for name in sys.argv[2:]:
    chars |= set(open(name, encoding="utf-8").read())
chars -= {"\n", "\r", "\t"}
open(sys.argv[1], "w", encoding="utf-8").write("".join(sorted(chars)))
PY
/usr/bin/python3 -m fontTools.subset "$fonts/wqy/wqy-microhei.ttc" --font-number=0 \
  --text-file="$stage/chars.txt" --output-file="$stage/fonts/wqy-microhei.ttf" --no-hinting \
  2>/dev/null
rm "$stage/chars.txt"
python3 /usr/share/emscripten/tools/file_packager.py "$out/comboclimb.data" \
  --preload "$stage/assets@/assets" "$stage/fonts@/fonts" "$stage/config@/config" --js-output="$out/data.js" \
  --no-heap-copy >/dev/null 2>&1

cp build/web-release/src/app/comboclimb.js build/web-release/src/app/comboclimb.wasm "$out/"
cp web/index.html "$out/"
# The same game for Node.js (the replay check without a browser), beside the page, not in it.
mkdir -p "$root/build/web-node"
cp build/web-release/src/app/comboclimb-node.js build/web-release/src/app/comboclimb-node.wasm \
  build/web-release/tools/replay-table/replay-table.js \
  build/web-release/tools/replay-table/replay-table.wasm "$root/build/web-node/"
for f in index.html comboclimb.js comboclimb.wasm comboclimb.data data.js; do
  gzip -9 -n -k -f "$out/$f"
done
total=0
for f in "$out"/*.gz; do total=$((total + $(stat -c %s "$f"))); done
echo "build/web: $(du -sh --apparent-size "$out" | cut -f1) in all, $((total / 1024)) KiB gzip-compressed"
