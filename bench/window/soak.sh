#!/usr/bin/env bash
# The lobby economy soak: a windowed game (Xvfb through window-play, no audio device) plays
# run -> lobby -> upgrades, boxes, draws, achievements, housing -> run for MINUTES minutes
# (--autoplay-mode lobby). It starts rich (100,000 coins, the four present boxes open), so every
# part of the lobby is used from the first visit.
#
#   bench/window/soak.sh [MINUTES] [GAME]    (default 30 minutes, build/release/src/app/comboclimb)
#
# Prints the resident memory every half minute, one line per lobby visit (store counters and
# Object::LiveCount), the final store's counters, and the verdicts: no fault (every grant and
# cost found in the store after its action, every run's pickups stored), no negative counter,
# LiveCount and resident memory flat after warm-up (the last third against the middle third).
# Exit 1 when a verdict fails. The full game log is kept in $SOAK_LOG (default: a temporary file).
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=${1:-30}
export GAME=${2:-${GAME:-build/release/src/app/comboclimb}}
# The shared tools folder sits beside the repository (or name it in WINDOW_PLAY).
play=${WINDOW_PLAY:-$PWD/../shared/tools/window-play}
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
data=$(mktemp -d)
script=$(mktemp)
out=$(mktemp)
log=${SOAK_LOG:-$(mktemp)}
trap 'rm -rf "$data" "$script" "$out"' EXIT
for _ in $(seq $((minutes * 2))); do printf 'wait 30\nrss\n' >>"$script"; done
echo quit >>"$script"
"$play" "$script" --scene Loby --autoplay-mode lobby --data-dir "$data" --log-level info \
  --pref-int Coin=100000 --pref-int PresentBoxState0=3 --pref-int PresentBoxState1=3 \
  --pref-int PresentBoxState2=3 --pref-int PresentBoxState3=3 --prefs-dump >"$out" 2>"$log" || true

python3 - "$out" "$log" "$minutes" <<'PY'
import json, re, sys
out, log, minutes = sys.argv[1], sys.argv[2], int(sys.argv[3])
rss = []
store = None
for line in open(out, errors="replace"):
    r, h = re.search(r"VmRSS:\s+(\d+) kB", line), re.search(r"VmHWM:\s+(\d+) kB", line)
    if r and h:
        rss.append((int(r.group(1)) / 1024, int(h.group(1)) / 1024))
    elif line.startswith("{"):
        store = json.loads(line)
visits, faults = [], []
for line in open(log, errors="replace"):
    m = re.search(r"Autoplay soak: visit (\d+) (.*)", line)
    if m:
        fields = dict(kv.split("=") for kv in m.group(2).split())
        visits.append({k: int(v) for k, v in fields.items()} | {"visit": int(m.group(1))})
    if "Autoplay soak: FAULT" in line:
        faults.append(line.strip())
print("resident memory (MB), every half minute:")
for i, (r, h) in enumerate(rss):
    print(f"  {0.5 * (i + 1):5.1f} min  resident {r:6.1f}  peak {h:6.1f}")
print("lobby visits:")
for v in visits:
    print("  visit {visit:3d}  runs {runs:3d}  coins {coins:7d}  macarons {macarons:4d}  draws {draws:3d}  "
          "housing {housing}  owned {owned:2d}  achievements {achievements}  untaken {untaken}  "
          "live {live}".format(**v))
ok = True
def verdict(good, text):
    global ok
    ok &= good
    print(("ok    " if good else "FAIL  ") + text)
print("final store:")
if store is None:
    verdict(False, "no --prefs-dump at the end (the game did not end normally)")
else:
    ints = {k: v for k, v in store.items() if isinstance(v, int)}
    owned = sum(1 for k, v in ints.items() if k.startswith("Has") and v == 1)
    achieved = sum(1 for k, v in ints.items() if k.startswith("AchievementItem_") and v == 1)
    for key in ["Coin", "NumOfMakarong", "NumGacha", "NumRewardVideo", "Housing_LV", "BestScore"]:
        print(f"  {key} = {store.get(key)}")
    print(f"  owned characters = {owned}, achievements received = {achieved}")
    levels = {k: v for k, v in ints.items() if re.search(r"(Jump|Speed|Move)", k)}
    print("  levels: " + ", ".join(f"{k}={v}" for k, v in sorted(levels.items())))
    negative = {k: v for k, v in ints.items() if v < 0 and not k.endswith("Language")}
    verdict(not negative, f"no negative stored whole number {negative or ''}")
    verdict(all(v < 2**31 - 1 for v in ints.values()), "no counter at the 32-bit limit")
verdict(not faults, f"{len(faults)} faults" + "".join("\n      " + f for f in faults[:20]))
verdict(len(visits) >= minutes, f"{len(visits)} lobby visits in {minutes} minutes (at least one a minute)")
if len(visits) >= 9:
    third = len(visits) // 3
    mid = max(v["live"] for v in visits[third:2 * third])
    last = max(v["live"] for v in visits[2 * third:])
    verdict(last <= mid, f"Object::LiveCount flat: middle third peak {mid}, last third peak {last}")
if len(rss) >= 6:
    third = len(rss) // 3
    mid = max(r for r, _ in rss[third:2 * third])
    last = max(r for r, _ in rss[2 * third:])
    verdict(last <= mid * 1.05 + 2,
            f"resident memory flat: middle third peak {mid:.1f} MB, last third peak {last:.1f} MB")
sys.exit(0 if ok else 1)
PY
