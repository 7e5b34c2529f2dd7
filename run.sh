#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game: in a window when a
# display is there, otherwise a short headless demo that writes a screenshot and says where.
# Extra arguments go to the game (e.g. ./run.sh --scene Demo).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

game=build/release/src/app/comboclimb
# The player's data folder: the game's own default (SDL_GetPrefPath), or COMBOCLIMB_DATA_DIR.
data="${COMBOCLIMB_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Vesk/ComboClimb}"

# The local save server the default settings point at (HTTPS on 127.0.0.1:8443 with
# development keys made once under build/dev-keys); it stops when the game does.
./scripts/make-dev-keys.sh build/dev-keys >/dev/null
mkdir -p build/dev-server
build/release/server/src/comboclimb-server serve --listen 127.0.0.1:8443 \
  --storage "sqlite://$PWD/build/dev-server/save.db" \
  --tls-cert build/dev-keys/server-cert.pem --tls-key build/dev-keys/server-key.pem \
  --token-public-key build/dev-keys/identity-public.pem >build/dev-server/server.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$game" "$@"
else
  echo "No display: running a short headless demo."
  mkdir -p "$data"
  "$game" --headless --frames 180 --data-dir "$data" --screenshot "$data/demo.png" "$@"
  echo "The demo's screenshot is in $data/demo.png"
fi
