#!/usr/bin/env bash
# Load and save throughput of comboclimb-server with wrk: 64 keep-alive connections, over
# HTTPS and over plain HTTP on loopback, the server pinned to two cores and wrk to others.
#
#   bench/server/run.sh [SERVER_BINARY]        (default: build/release/server/src/comboclimb-server)
#   BENCH_STORAGE=postgresql://... bench/server/run.sh   to measure on PostgreSQL instead of SQLite
#   BENCH_SECONDS=10 BENCH_CONNECTIONS=64 BENCH_ACCOUNTS=512 BENCH_POOL=16 adjust the run
#
# Prints one line per run: scenario, requests/s, p50, p99, and the server's peak resident memory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
server="${1:-$root/build/release/server/src/comboclimb-server}"
seconds="${BENCH_SECONDS:-10}"
connections="${BENCH_CONNECTIONS:-64}"
accounts="${BENCH_ACCOUNTS:-512}"
server_cpus="${BENCH_SERVER_CPUS:-0,1}"
wrk_cpus="${BENCH_WRK_CPUS:-2-5}"
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)"; exit 1; }
[ -x "$server" ] || { echo "no server binary at $server (build the release preset)"; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
storage="${BENCH_STORAGE:-sqlite://$work/bench.db}"

"$server" dev-cert "$work/certs" >/dev/null
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/token.key" 2>/dev/null
openssl pkey -in "$work/token.key" -pubout -out "$work/token.pub"

b64url() { openssl base64 -A | tr '+/' '-_' | tr -d '='; }
header="$(printf '{"alg":"RS256","typ":"JWT"}' | b64url)"
now="$(date +%s)"
: >"$work/tokens.txt"
for i in $(seq 1 "$accounts"); do
  id="bench-$i"
  claims="$(printf '{"sub":"%s","aud":"comboclimb-save","iat":%d,"exp":%d}' "$id" "$now" "$((now + 7200))" | b64url)"
  sig="$(printf '%s.%s' "$header" "$claims" | openssl dgst -sha256 -sign "$work/token.key" -binary | b64url)"
  echo "$id $header.$claims.$sig" >>"$work/tokens.txt"
done

cat >"$work/bench.toml" <<TOML
[limits]
saves_per_second = 1000000.0
save_burst = 1000000.0
storage_pool_size = ${BENCH_POOL:-16}
TOML

start_server() {  # $1: https|http
  local flags=(--tls-cert "$work/certs/server.crt" --tls-key "$work/certs/server.key")
  [ "$1" = http ] && flags=(--plain-http)
  taskset -c "$server_cpus" "$server" serve --listen 127.0.0.1:0 --storage "$storage" \
    --token-public-key "$work/token.pub" --config "$work/bench.toml" "${flags[@]}" \
    >"$work/server.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    port="$(grep -o '"port":[0-9]*' "$work/server.log" 2>/dev/null | head -1 | cut -d: -f2)" || true
    [ -n "${port:-}" ] && return 0
    sleep 0.05
  done
  echo "server did not start:"; cat "$work/server.log"; exit 1
}

stop_server() {
  kill -TERM "$pid"; wait "$pid" || true; pid=""
}

# Durable saves are bound by the disk's flush rate, so say what it was.
dd_out="$(dd if=/dev/zero of="$work/flush.test" bs=4k count=300 oflag=dsync 2>&1 | tail -1)"
dd_secs="$(sed -E 's/.* copied, ([0-9.]+) s.*/\1/' <<<"$dd_out")"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)," \
  "disk flushes ~$(awk -v s="$dd_secs" 'BEGIN { printf "%.0f", 300 / s }')/s"
rm -f "$work/flush.test"

for transport in https http; do
  start_server "$transport"
  # Saves first so that the loads find records.
  for script in save load; do
    out="$(taskset -c "$wrk_cpus" wrk -t4 -c"$connections" -d"${seconds}s" -s "$here/$script.lua" \
      "$transport://127.0.0.1:$port/" -- "$work/tokens.txt")"
    result="$(grep '^RESULT' <<<"$out" || echo "RESULT (wrk failed) $out")"
    rss="$(awk '/VmHWM/ {print $2 " kB"}' "/proc/$pid/status")"
    echo "$script $transport ${storage%%:*}: ${result#RESULT } peak_rss=$rss"
  done
  stop_server
done
