#!/usr/bin/env bash
# CPU use of a windowed game that waits for the player: a static screen, and the window
# minimized. Runs the game under Xvfb through window-play with SDL's software renderer and no
# audio device, and prints "<screen> cpu N %" lines (per cent of one core).
#
#   bench/window/idle-cpu.sh [GAME]      (default: build/release/src/app/comboclimb)
#
# Targets: minimized < 2 %, a static screen < 15 %. A window without the focus is drawn at
# most ten times a second.
set -euo pipefail
cd "$(dirname "$0")/../.."
export GAME=${1:-${GAME:-build/release/src/app/comboclimb}}
# The shared tools folder sits beside the repository.
play=${WINDOW_PLAY:-$PWD/../shared/tools/window-play}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
script=$(mktemp)
cat >"$script" <<'PLAY'
wait 4
cpu 5
focus-away
wait 2
cpu 5
focus-back
wait 1
minimize
wait 2
cpu 5
restore
wait 2
cpu 5
quit
PLAY
for scene in Loby SampleScene; do
  # SampleScene: the first run's tutorial panel waits for the player after the countdown.
  out=$("$play" "$script" --scene "$scene" --data-dir "$data/$scene" 2>/dev/null | grep '^cpu')
  printf '%s\n' "$out" | awk -v s="$scene" 'NR==1{print s" shown: "$0} NR==2{print s" focus elsewhere: "$0} NR==3{print s" minimized: "$0} NR==4{print s" restored: "$0}'
done
rm -f "$script"
