#!/usr/bin/env bash
# CPU use of a windowed game that waits for the player, on every screen a player sits on, and
# with the window unfocused or minimized. Runs the game under Xvfb through window-play with
# SDL's software renderer and no audio device (540 x 960 window, the default), and prints
# "<screen>: cpu N %" lines (per cent of one core).
#
#   bench/window/idle-cpu.sh [GAME] [SCREEN...]   (default: build/release/src/app/comboclimb,
#                                                  every screen)
#
# Target: every screen <= 25 %, minimized < 2 %. A window without the focus is drawn at most
# ten times a second. A loaded machine gives a game less than it asks for (the figures would be
# lower bounds), so run as root the game runs at a high priority (nice IDLE_NICE, default -20)
# and gets what it asks for; the machine's load is printed too. IDLE_CPUS (a taskset list such
# as 12-14) keeps the game, its display and window manager on those cores, away from builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
export GAME=${1:-${GAME:-build/release/src/app/comboclimb}}
shift || true
# The shared tools folder sits beside the repository (or name it in WINDOW_PLAY).
play=${WINDOW_PLAY:-$PWD/../shared/tools/window-play}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
today=$(($(date +%s) / 86400))
quiet_lobby="--scene Loby --pref-int AttendanceCheck=$today"
# No "How to play" card: the run's start goes straight to the countdown.
seen_run="--scene SampleScene --pref-int ShowTutorial=1"

# name | game arguments | window-play commands ('; ' between them) that reach the screen
# and measure it with "cpu S".
screens=(
  "login|--scene Login|wait 4; cpu 5"
  "lobby|$quiet_lobby|wait 4; cpu 5"
  "lobby, daily gift popup|--scene Loby|wait 4; cpu 5"
  "lobby, upgrade popup|$quiet_lobby|wait 4; click 165 990; wait 2; cpu 5"
  "lobby, options popup|$quiet_lobby|wait 4; click 655 60; wait 2; cpu 5"
  "lobby, challenges popup|$quiet_lobby|wait 4; click 555 60; wait 2; cpu 5"
  "lobby, ranking list|$quiet_lobby|wait 4; click 275 1120; wait 2; cpu 5"
  "lobby, trophies list|$quiet_lobby|wait 4; click 445 1120; wait 2; cpu 5"
  "lobby, save dialog|$quiet_lobby|wait 4; click 195 1245; wait 2; cpu 5"
  "lobby, quit popup|$quiet_lobby|wait 4; key Escape; wait 2; cpu 5"
  "lobby, focus elsewhere|$quiet_lobby|wait 4; focus-away; wait 2; cpu 5"
  "lobby, minimized|$quiet_lobby|wait 4; minimize; wait 2; cpu 5"
  "housing|--scene housing|wait 4; cpu 5"
  "run, countdown|$seen_run|wait 0.3; cpu 2"
  "run, behind the tutorial|--scene SampleScene|wait 6; cpu 5"
  "run, paused|$seen_run|wait 5; key Escape; wait 1.5; cpu 5"
)
nice=
if [ "$(id -u)" = 0 ] && [ "${IDLE_NICE:--20}" != 0 ]; then nice="nice -n ${IDLE_NICE:--20}"; fi
pin=
if [ -n "${IDLE_CPUS:-}" ]; then pin="taskset -c $IDLE_CPUS"; fi
printf 'load average: %s%s%s\n' "$(cut -d' ' -f1-3 /proc/loadavg)" "${nice:+ (game at $nice)}" \
  "${pin:+ (on cores $IDLE_CPUS)}"
for entry in "${screens[@]}"; do
  IFS='|' read -r name args steps <<<"$entry"
  if [ $# -gt 0 ]; then
    wanted=0
    for s in "$@"; do [ "$s" = "$name" ] && wanted=1; done
    [ $wanted = 1 ] || continue
  fi
  script="$work/script"
  printf '%s\n' "${steps//; /$'\n'}" quit >"$script"
  data="$work/data-${#name}-$RANDOM"
  # shellcheck disable=SC2086  # the arguments are words
  cpu=$($pin $nice "$play" "$script" $args --data-dir "$data" 2>/dev/null | awk '/^cpu/{print $2}' | tail -n 1)
  printf '%-28s cpu %s %%\n' "$name:" "${cpu:-?}"
done
