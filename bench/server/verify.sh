#!/usr/bin/env bash
# The real verifier: how long the game's `--headless --replay` takes for a run of about
# BENCH_RUN_SECONDS (default 180) of play, and SubmitRun's latency with it.
#
#   bench/server/verify.sh [GAME_BINARY [SERVER_BINARY]]
#       (defaults: build/release/src/app/comboclimb, build/release/server/src/comboclimb-server)
#   BENCH_RUN_SECONDS=180 BENCH_CHECKS=5 BENCH_SUBMITS=20 BENCH_SERVER_CPUS=0,1 BENCH_WRK_CPUS=2,3
#
# Looks for a daily secret whose day's seed gives an autoplayed run (in the run scene) of at
# least BENCH_RUN_SECONDS, or the longest of BENCH_ATTEMPTS; checks that run BENCH_CHECKS times
# with the game alone (seconds, and how many times faster than real time), then submits it
# BENCH_SUBMITS times, one after another, through a server that re-plays each (every account's
# daily ticket has the same seed, so one recording serves them all).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="${1:-$root/build/release/src/app/comboclimb}"
server="${2:-$root/build/release/server/src/comboclimb-server}"
run_seconds="${BENCH_RUN_SECONDS:-180}"
checks="${BENCH_CHECKS:-5}"
attempts="${BENCH_ATTEMPTS:-40}"
submits="${BENCH_SUBMITS:-20}"
server_cpus="${BENCH_SERVER_CPUS:-0,1}"
wrk_cpus="${BENCH_WRK_CPUS:-2,3}"
[ -x "$game" ] || { echo "no game binary at $game (build the release preset)"; exit 1; }
[ -x "$server" ] || { echo "no server binary at $server"; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$server" dev-cert "$work/certs" >/dev/null
"$here/tokens.sh" "$work" "$submits"
day="$(date -u +%Y-%m-%d)"
frames=$((run_seconds * 60))
best=0
for attempt in $(seq 1 "$attempts"); do
  secret="$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')"
  seed="$(python3 -c 'import hmac,hashlib,sys; d=hmac.new(sys.argv[1].encode(), ("comboclimb daily "+sys.argv[2]).encode(), hashlib.sha256).digest(); print(int.from_bytes(d[:8],"big") & ((1<<53)-1))' "$secret" "$day")"
  rm -rf "$work/device"
  taskset -c "$wrk_cpus" "$game" --headless --data-dir "$work/device" --seed "$seed" --autoplay \
    --scene SampleScene --frames "$((frames * 3))" --record "$work/try.replay" >/dev/null 2>&1 || true
  [ -s "$work/try.replay" ] || continue
  got="$("$game" --headless --replay "$work/try.replay" | grep -o '"frames":[0-9]*' | cut -d: -f2)" || true
  if [ "${got:-0}" -gt "$best" ]; then
    best="$got"
    cp "$work/try.replay" "$work/run.replay"
    printf '%s' "$secret" >"$work/daily.secret"
  fi
  [ "$best" -ge "$frames" ] && break
done
[ "$best" -gt 0 ] || { echo "no run was recorded"; exit 1; }
cat >"$work/bench.toml" <<TOML
[board]
verifier = "$game"
daily_secret_file = "$work/daily.secret"
min_elapsed_ratio = 0
submissions_per_minute = 1000000.0
verifier_threads = 2
TOML

taskset -c "$server_cpus" "$server" serve --listen 127.0.0.1:0 --storage "sqlite://$work/bench.db" \
  --token-public-key "$work/token.pub" --config "$work/bench.toml" \
  --tls-cert "$work/certs/server.crt" --tls-key "$work/certs/server.key" >"$work/server.log" 2>"$work/server.err" &
pid=$!
port=""
for _ in $(seq 1 200); do
  port="$(grep -o '"port":[0-9]*' "$work/server.log" 2>/dev/null | head -1 | cut -d: -f2)" || true
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { cat "$work/server.log" "$work/server.err"; exit 1; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); game $game"
times=()
for i in $(seq 1 "$checks"); do
  start=$(date +%s.%N)
  line="$(taskset -c "$server_cpus" "$game" --headless --replay "$work/run.replay")" || true
  end=$(date +%s.%N)
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
done
run_frames="$(grep -o '"frames":[0-9]*' <<<"$line" | cut -d: -f2)"
median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
echo "replay: $(stat -c %s "$work/run.replay") bytes, $line"
echo "verify: ${run_frames} frames ($(awk -v f="$run_frames" 'BEGIN { printf "%.1f", f / 60 }') s of play)," \
  "median ${median} s of ${checks} (${times[*]}), $(awk -v f="$run_frames" -v s="$median" 'BEGIN { printf "%.0f", f / 60 / s }')x real time"
result="$(taskset -c "$wrk_cpus" python3 "$here/board_runs.py" "$port" "$work/certs/ca.crt" \
  "$work/tokens.txt" "$submits" "$work/run.replay" day | grep '^RESULT')"
echo "submit-run (real verifier, one at a time): ${result#RESULT }"
