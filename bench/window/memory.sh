#!/usr/bin/env bash
# Resident memory of a windowed game over time (Xvfb through window-play, no audio device),
# started in the lobby and played by the autoplay's lobby mode (run, lobby, run). Prints the resident size every minute and, at the end, the peak (VmHWM) and final
# (VmRSS) resident size in MB.
#
#   bench/window/memory.sh MINUTES [GAME]    (default GAME: build/release/src/app/comboclimb)
#
# Target: a 10-minute run stays under 150 MB peak resident.
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=${1:?usage: memory.sh MINUTES [GAME]}
export GAME=${2:-${GAME:-build/release/src/app/comboclimb}}
# The shared tools folder sits beside the repository.
play=${WINDOW_PLAY:-$PWD/../shared/tools/window-play}
export SDL_AUDIODRIVER=dummy
data=$(mktemp -d)
script=$(mktemp)
trap 'rm -rf "$data" "$script"' EXIT
for _ in $(seq "$minutes"); do printf 'wait 60\nrss\n' >>"$script"; done
echo quit >>"$script"
"$play" "$script" --scene Loby --autoplay-mode lobby --data-dir "$data" 2>/dev/null | awk '
  /VmRSS/ { n++; for (i = 1; i <= NF; i++) { if ($i == "VmRSS:") rss = $(i+1); if ($i == "VmHWM:") hwm = $(i+1) }
            printf "minute %d: resident %.1f MB, peak %.1f MB\n", n, rss / 1024, hwm / 1024 }
  END { printf "peak %.1f MB, final %.1f MB after %d minutes\n", hwm / 1024, rss / 1024, n }'
