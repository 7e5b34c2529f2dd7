#!/usr/bin/env bash
# The real verifier: how long the game's `--headless --replay` takes for a run of about
# BENCH_RUN_SECONDS (default 180) of play, and SubmitRun's latency with it, alone and under load.
#
#   bench/server/verify.sh [GAME_BINARY [SERVER_BINARY]]
#       (defaults: build/release/src/app/comboclimb, build/release/server/src/comboclimb-server)
#   BENCH_RUN_SECONDS=180 BENCH_ATTEMPTS=60 BENCH_CHECKS=5 BENCH_SUBMITS=20
#   BENCH_SUBMITTERS=4 BENCH_LOADED_SUBMITS=15 BENCH_VERIFIERS=2
#   BENCH_SERVER_CPUS=0,1 BENCH_WRK_CPUS=2,3 BENCH_RECORDING=DIR
#
# 1. Looks for a daily secret whose day's seed gives an autoplayed run (in the run scene) of at
#    least BENCH_RUN_SECONDS, or takes the longest of BENCH_ATTEMPTS. With BENCH_RECORDING the
#    run and its secret are kept in DIR and used again by later calls on the same UTC day.
# 2. Checks that run BENCH_CHECKS times with the game alone (seconds, times faster than real time).
# 3. Submits it BENCH_SUBMITS times, one after another, through a server that re-plays each
#    (every account's daily ticket has the same seed, so one recording serves them all).
# 4. Under load: BENCH_SUBMITTERS clients submit it BENCH_LOADED_SUBMITS times each, all at once,
#    while wrk sends loads over 64 keep-alive connections; the server has
#    `verifier_threads = BENCH_VERIFIERS` on its two cores, so submissions queue for the verifiers.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source=lib.sh
. "$here/lib.sh"
game="${1:-$root/build/release/src/app/comboclimb}"
server="${2:-$root/build/release/server/src/comboclimb-server}"
run_seconds="${BENCH_RUN_SECONDS:-180}"
checks="${BENCH_CHECKS:-5}"
attempts="${BENCH_ATTEMPTS:-60}"
submits="${BENCH_SUBMITS:-20}"
submitters="${BENCH_SUBMITTERS:-4}"
loaded_submits="${BENCH_LOADED_SUBMITS:-15}"
verifiers="${BENCH_VERIFIERS:-2}"
server_cpus="${BENCH_SERVER_CPUS:-0,1}"
wrk_cpus="${BENCH_WRK_CPUS:-2,3}"
recording="${BENCH_RECORDING:-}"
[ -x "$game" ] || { echo "no game binary at $game (build the release preset)"; exit 1; }
[ -x "$server" ] || { echo "no server binary at $server"; exit 1; }

work="$(mktemp -d)"
pid=""
load_pid=""
cleanup() {
  if [ -n "$load_pid" ]; then kill "$load_pid" 2>/dev/null || true; wait "$load_pid" 2>/dev/null || true; fi
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$server" dev-cert "$work/certs" >/dev/null
accounts=$((submits > submitters * loaded_submits ? submits : submitters * loaded_submits))
"$here/tokens.sh" "$work" "$accounts"
day="$(date -u +%Y-%m-%d)"
frames=$((run_seconds * 60))

# The frames of a replay this game build accepts, else 0.
frames_of() {
  local line
  line="$("$game" --headless --replay "$1" 2>/dev/null)" || { echo 0; return; }
  grep -o '"frames":[0-9]*' <<<"$line" | cut -d: -f2
}
best=0
if [ -n "$recording" ] && [ -s "$recording/run.replay" ] && [ "$(cat "$recording/day" 2>/dev/null)" = "$day" ]; then
  cp "$recording/run.replay" "$work/run.replay"
  cp "$recording/daily.secret" "$work/daily.secret"
  best="$(frames_of "$work/run.replay")"
  # Another build of the game refuses the run: it is recorded again below.
  [ "$best" -gt 0 ] && echo "recorded run from $recording: $best frames"
fi
if [ "$best" -eq 0 ]; then
  for attempt in $(seq 1 "$attempts"); do
    secret="$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')"
    seed="$(python3 -c 'import hmac,hashlib,sys; d=hmac.new(sys.argv[1].encode(), ("comboclimb daily "+sys.argv[2]).encode(), hashlib.sha256).digest(); print(int.from_bytes(d[:8],"big") & ((1<<53)-1))' "$secret" "$day")"
    rm -rf "$work/device"
    taskset -c "$wrk_cpus" "$game" --headless --data-dir "$work/device" --seed "$seed" --autoplay \
      --scene SampleScene --frames "$((frames * 3))" --record "$work/try.replay" >/dev/null 2>&1 || true
    [ -s "$work/try.replay" ] || continue
    got="$(frames_of "$work/try.replay")"
    if [ "${got:-0}" -gt "$best" ]; then
      best="$got"
      cp "$work/try.replay" "$work/run.replay"
      printf '%s' "$secret" >"$work/daily.secret"
    fi
    [ "$best" -ge "$frames" ] && break
  done
  [ "$best" -gt 0 ] || { echo "no run was recorded"; exit 1; }
  echo "recorded run: $best frames after $attempt attempts"
  if [ -n "$recording" ]; then
    mkdir -p "$recording"
    cp "$work/run.replay" "$work/daily.secret" "$recording/"
    echo "$day" >"$recording/day"
  fi
fi

cat >"$work/bench.toml" <<TOML
[limits]
saves_per_second = 1000000.0
save_burst = 1000000.0
max_connections = 4096
max_connections_per_address = 4096

[board]
verifier = "$game"
daily_secret_file = "$work/daily.secret"
min_elapsed_ratio = 0
submissions_per_minute = 1000000.0
verifier_threads = $verifiers
verifier_queue = $((4 * submitters))
TOML

bench_start_server "$server_cpus" "$server" "$work/server.log" "$work/server.err" \
  --storage "sqlite://$work/bench.db" --token-public-key "$work/token.pub" --config "$work/bench.toml" \
  --tls-cert "$work/certs/server.crt" --tls-key "$work/certs/server.key"

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); game $game;" \
  "server on cores $server_cpus with $verifiers verifiers, clients on $wrk_cpus"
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

submit() {  # count first_account -> the LATENCIES line
  taskset -c "$wrk_cpus" python3 "$here/board_runs.py" "$port" "$work/certs/ca.crt" \
    "$work/tokens.txt" "$1" "$work/run.replay" day "$2" | grep '^LATENCIES' | cut -d' ' -f2-
}
alone="$(submit "$submits" 0 | tr ' ' '\n' | bench_percentiles)"
echo "submit-run (real verifier, one at a time): $alone"

# Under load: records for the loads first, then loads and the submitters together.
taskset -c "$wrk_cpus" wrk -t2 -c64 -d2s -s "$here/save.lua" "https://127.0.0.1:$port/" \
  -- "$work/tokens.txt" >/dev/null 2>&1 || true
load_seconds=$((loaded_submits * submitters * 2 + 30))
taskset -c "$wrk_cpus" wrk -t2 -c64 -d"${load_seconds}s" -s "$here/load.lua" \
  "https://127.0.0.1:$port/" -- "$work/tokens.txt" >"$work/load.txt" 2>&1 &
load_pid=$!
sleep 1
started=$(date +%s.%N)
submitter_pids=()
for s in $(seq 0 $((submitters - 1))); do
  submit "$loaded_submits" $((s * loaded_submits)) >"$work/loaded.$s" &
  submitter_pids+=($!)
done
wait "${submitter_pids[@]}"
ended=$(date +%s.%N)
kill -INT "$load_pid" 2>/dev/null || true
wait "$load_pid" 2>/dev/null || true
load_pid=""
loaded="$(cat "$work"/loaded.* | tr ' ' '\n' | grep . | bench_percentiles)"
load_rps="$(grep -o 'rps=[0-9]*' "$work/load.txt" | cut -d= -f2)"
echo "submit-run under load ($submitters submitting at once, $verifiers verifiers, loads at" \
  "${load_rps:-?} req/s meanwhile, $(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.0f", b - a }') s): $loaded"
