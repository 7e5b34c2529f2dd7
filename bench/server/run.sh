#!/usr/bin/env bash
# comboclimb-server against nginx serving a static JSON answer, in alternating rounds on the
# same cores: the server (or nginx) pinned to two cores, wrk to two others.
#
#   bench/server/run.sh [SERVER_BINARY]        (default: build/release/server/src/comboclimb-server)
#
#   BENCH_ROUNDS=5 BENCH_SECONDS=5 BENCH_CONNECTIONS=64 BENCH_ACCOUNTS=512 BENCH_POOL=16
#   BENCH_SERVER_CPUS=0,1 BENCH_WRK_CPUS=2,3 BENCH_IDLE_TLS=1000 BENCH_STORM_SECONDS=60
#   BENCH_STORAGE=postgresql://...   measure on PostgreSQL instead of SQLite (no WAL storm then)
#   BENCH_POSTGRES=1   the same on a PostgreSQL 15 cluster of its own (Debian's, as
#                      scripts/install-deps.sh installs it), durable as it comes (fsync and
#                      synchronous_commit on), pinned to the server's cores; its CPU per
#                      request is given beside the server's
#   BENCH_ONLY="load-https save-https"  run only these scenarios
#
# Scenarios (each round runs each one against the server and, where it has a meaning, nginx):
#   load-https, load-http     LoadByGooglePlay over 64 keep-alive connections
#   save-https, save-http     SaveByGooglePlay (durable) over 64 keep-alive connections
#   newconn-https             a new TLS connection for every load request
#   c1000-https               loads over 1,000 keep-alive connections
#   board-https               GetBoard's top 50 (of BENCH_BOARD_RUNS runs played first through
#                             RunStart and SubmitRun; nginx answers the same text)
# then, once: memory per idle TLS connection (BENCH_IDLE_TLS connections held open) and the
# size of SQLite's -wal file during and after a save storm of BENCH_STORM_SECONDS.
# Prints one line per run and, at the end, the medians and the server/nginx ratios: of
# requests/s, and of CPU per request (nginx's over the server's, so above 1 the server spends
# less) — the machine may be shared, and CPU per request depends far less on that.
# nginx is installed with apt-get when missing (we run our own instance, not the system one).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source=lib.sh
. "$here/lib.sh"
server="${1:-$root/build/release/server/src/comboclimb-server}"
rounds="${BENCH_ROUNDS:-5}"
seconds="${BENCH_SECONDS:-5}"
connections="${BENCH_CONNECTIONS:-64}"
accounts="${BENCH_ACCOUNTS:-512}"
server_cpus="${BENCH_SERVER_CPUS:-0,1}"
wrk_cpus="${BENCH_WRK_CPUS:-2,3}"
idle_tls="${BENCH_IDLE_TLS:-1000}"
storm_seconds="${BENCH_STORM_SECONDS:-60}"
board_runs="${BENCH_BOARD_RUNS:-200}"
only="${BENCH_ONLY:-load-https load-http save-https save-http newconn-https c1000-https board-https idle-tls wal-storm}"

need() { command -v "$1" >/dev/null 2>&1; }
if ! need wrk || ! need nginx; then
  echo "installing wrk and nginx with apt-get" >&2
  apt-get install -y wrk nginx >/dev/null 2>&1 || { apt-get update >/dev/null && apt-get install -y wrk nginx >/dev/null; }
fi
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"
[ -x "$server" ] || { echo "no server binary at $server (build the release preset)"; exit 1; }
ulimit -n 8192 2>/dev/null || true

work="$(mktemp -d)"
pid=""
nginx_pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ -n "$nginx_pid" ]; then kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
storage="${BENCH_STORAGE:-sqlite://$work/bench.db}"

pg_data="" pg_as=()
if [ "${BENCH_POSTGRES:-0}" = 1 ]; then
  pg_bin=/usr/lib/postgresql/15/bin
  [ -x "$pg_bin/initdb" ] || { echo "no PostgreSQL 15 at $pg_bin (scripts/install-deps.sh)"; exit 1; }
  # initdb refuses to run as root: the cluster then belongs to the postgres user, in a folder
  # of its own (the work folder is private to this user).
  pg_data="$(mktemp -d)"
  if [ "$(id -u)" = 0 ]; then chown postgres "$pg_data"; pg_as=(runuser -u postgres --); fi
  "${pg_as[@]}" "$pg_bin/initdb" -D "$pg_data/data" -A trust -U postgres -E UTF8 >/dev/null
  pg_port=$((20000 + RANDOM % 20000))
  taskset -c "$server_cpus" "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_data/data" -l "$pg_data/log" -w \
    -o "-p $pg_port -k $pg_data -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null
  storage="postgresql://postgres@127.0.0.1:$pg_port/postgres"
  stop_postgres() {
    "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_data/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$pg_data"
  }
  trap 'cleanup; stop_postgres' EXIT
fi
backend="${storage%%:*}"

"$server" dev-cert "$work/certs" >/dev/null
"$here/tokens.sh" "$work" "$accounts"

# The boards are on in every scenario. Their runs are "re-played" by a stand-in that reads
# "SEED HEIGHT_MM" from the replay file (board_runs.py writes those), so the setup below needs
# no game build; the real verifier's time is measured on its own (see README).
cat >"$work/verifier.sh" <<'SH'
#!/bin/sh
read -r seed height <"$3"
printf '{"frames":60,"height":0,"height_mm":%s,"hash":"0","matches":true,"seed":%s,"build":"bench","version":1}\n' "$height" "$seed"
SH
chmod +x "$work/verifier.sh"

cat >"$work/bench.toml" <<TOML
[limits]
saves_per_second = 1000000.0
save_burst = 1000000.0
storage_pool_size = ${BENCH_POOL:-16}
max_connections = 4096
max_connections_per_address = 4096

[board]
verifier = "$work/verifier.sh"
min_elapsed_ratio = 0
submissions_per_minute = 1000000.0
TOML

# One nginx worker per core of BENCH_SERVER_CPUS, each pinned to its own core with an explicit
# mask (`worker_cpu_affinity auto` would spread them over all of the machine's cores, not
# those given to taskset).
expand_cpus() {  # "0,1" or "2-3,6" -> one core number a line
  local part
  for part in ${1//,/ }; do
    if [[ "$part" == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}
nginx_masks=""
nginx_workers=0
for cpu in $(expand_cpus "$server_cpus"); do
  mask="1"
  for _ in $(seq 1 "$cpu"); do mask="${mask}0"; done
  nginx_masks="$nginx_masks $mask"
  nginx_workers=$((nginx_workers + 1))
done

# nginx's ports: free ones, not fixed numbers, since another program on the machine may be
# listening there with SO_REUSEPORT too and would then silently take part of the connections.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
nginx_https="$(free_port)" nginx_http="$(free_port)" nginx_board="$(free_port)"

# nginx answers every request with the load's answer for a saved record, from its config.
record="$(grep -o '"eNp[^"]*"' "$here/save.lua" | tr -d '"')"
mkdir -p "$work/nginx/logs"
cat >"$work/nginx/nginx.conf" <<NGINX
worker_processes $nginx_workers;
worker_cpu_affinity$nginx_masks;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  keepalive_requests 1000000;
  keepalive_timeout 5s;
  ssl_certificate $work/certs/server.crt;
  ssl_certificate_key $work/certs/server.key;
  ssl_protocols TLSv1.2 TLSv1.3;
  ssl_session_cache shared:SSL:10m;
  server {
    listen 127.0.0.1:$nginx_https ssl reuseport;
    listen 127.0.0.1:$nginx_http reuseport;
    location / {
      default_type application/json;
      return 200 '{"message":{"data":"$record"}}';
    }
  }
  include $work/nginx/board.conf;
}
NGINX
: >"$work/nginx/board.conf"

start_server() {  # $1: https|http
  local flags=(--tls-cert "$work/certs/server.crt" --tls-key "$work/certs/server.key")
  [ "$1" = http ] && flags=(--plain-http)
  bench_start_server "$server_cpus" "$server" "$work/server.log" "$work/server.err" \
    --storage "$storage" --token-public-key "$work/token.pub" --config "$work/bench.toml" "${flags[@]}"
}
stop_server() { kill -TERM "$pid"; wait "$pid" || true; pid=""; }

start_nginx() {
  taskset -c "$server_cpus" "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" \
    >"$work/nginx/logs/out.log" 2>&1 &
  nginx_pid=$!
  for _ in $(seq 1 100); do
    curl -s -o /dev/null "http://127.0.0.1:$nginx_http/" && return 0
    sleep 0.05
  done
  echo "nginx did not start:"; cat "$work/nginx/logs/"*; exit 1
}
stop_nginx() { kill -QUIT "$nginx_pid"; wait "$nginx_pid" || true; nginx_pid=""; }

wants() { [[ " $only " == *" $1 "* ]]; }

# CPU time (user + system, in clock ticks) of the server or of nginx's processes together: the
# CPU a request costs does not depend on what else the machine runs, unlike requests/s.
cpu_ticks() {  # server | nginx | db
  local pids p total=0 postmaster
  case "$1" in
    server) pids="$pid" ;;
    nginx) pids="$nginx_pid $(pgrep -P "$nginx_pid" | tr '\n' ' ')" ;;
    db)
      [ -n "$pg_data" ] || { echo 0; return; }
      postmaster="$(head -1 "$pg_data/data/postmaster.pid")"
      pids="$postmaster $(pgrep -P "$postmaster" | tr '\n' ' ')" ;;
  esac
  for p in $pids; do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
hz="$(getconf CLK_TCK)"

# One wrk run; records "scenario target rps p99" in results.txt and prints the line.
run_wrk() {  # scenario target url script conns [extra wrk args...]
  local scenario="$1" target="$2" url="$3" script="$4" conns="$5"; shift 5
  local threads=2
  local out cpu_before cpu_after db_before db_after
  cpu_before="$(cpu_ticks "$target")"
  db_before="$(cpu_ticks db)"
  out="$(taskset -c "$wrk_cpus" wrk -t"$threads" -c"$conns" -d"${seconds}s" -s "$here/$script.lua" "$@" \
    "$url" -- "$work/tokens.txt" 2>&1)" || true
  cpu_after="$(cpu_ticks "$target")"
  db_after="$(cpu_ticks db)"
  local result
  result="$(grep '^RESULT' <<<"$out" || echo "RESULT rps=0 p50_ms=0 p99_ms=0 (wrk failed: $(tail -1 <<<"$out"))")"
  local rps p99 requests us
  rps="$(grep -o 'rps=[0-9]*' <<<"$result" | cut -d= -f2)"
  p99="$(grep -o 'p99_ms=[0-9.]*' <<<"$result" | cut -d= -f2)"
  requests="$(grep -o ' requests=[0-9]*' <<<"$result" | cut -d= -f2)"
  us="$(awk -v t=$((cpu_after - cpu_before)) -v hz="$hz" -v n="${requests:-0}" \
    'BEGIN { printf "%.1f", (n > 0 ? t * 1e6 / hz / n : 0) }')"
  local non200 db_us=0 db_text=""
  non200="$(grep -o 'non200=[0-9]*' <<<"$result" | cut -d= -f2)"
  if [ -n "$pg_data" ] && [ "$target" = server ]; then
    db_us="$(awk -v t=$((db_after - db_before)) -v hz="$hz" -v n="${requests:-0}" \
      'BEGIN { printf "%.1f", (n > 0 ? t * 1e6 / hz / n : 0) }')"
    db_text=" db_cpu_us_per_request=$db_us"
  fi
  # Refused requests cost less than served ones: a run with any is no measurement.
  if [ "${non200:-0}" != 0 ]; then
    echo "  $scenario $target: ${result#RESULT } -- NOT COUNTED: answers other than 200"
    return
  fi
  echo "$scenario $target $rps $p99 $us $db_us" >>"$work/results.txt"
  echo "  $scenario $target: ${result#RESULT } cpu_us_per_request=$us$db_text"
}

# The board for board-https: runs played one after another (SubmitRun's latency with the
# stand-in verifier, i.e. the server's own part and starting the child), and nginx answers
# the same top 50 text.
board_line=""
if wants board-https; then
  start_server https
  board_line="$(taskset -c "$wrk_cpus" python3 "$here/board_runs.py" "$port" "$work/certs/ca.crt" \
    "$work/tokens.txt" "$board_runs" | grep '^RESULT')" || board_line="RESULT failed"
  board_json="$(curl -s --cacert "$work/certs/ca.crt" "https://localhost:$port/" \
    -d '{"service":"GetBoard","param":{"board":"all","limit":50}}')"
  stop_server
  # nginx takes at most 4 kB a parameter: the text goes in pieces of variables.
  pieces="" sets=""
  for ((i = 0; i < ${#board_json}; i += 3000)); do
    sets="$sets      set \$b$i '${board_json:i:3000}';"$'\n'
    pieces="$pieces\$b$i"
  done
  cat >"$work/nginx/board.conf" <<NGINX
  server {
    listen 127.0.0.1:$nginx_board ssl reuseport;
    location / {
      default_type application/json;
$sets      return 200 "$pieces";
    }
  }
NGINX
fi

dd_out="$(dd if=/dev/zero of="$work/flush.test" bs=4k count=300 oflag=dsync 2>&1 | tail -1)"
dd_secs="$(sed -E 's/.* copied, ([0-9.]+) s.*/\1/' <<<"$dd_out")"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)," \
  "disk flushes ~$(awk -v s="$dd_secs" 'BEGIN { printf "%.0f", 300 / s }')/s; server $server on" \
  "cores $server_cpus, wrk on $wrk_cpus, $backend, $rounds rounds of ${seconds}s"
rm -f "$work/flush.test"
: >"$work/results.txt"

for round in $(seq 1 "$rounds"); do
  echo "round $round"
  # Saves first so that the loads find records.
  start_server https
  wants save-https && run_wrk save-https server "https://127.0.0.1:$port/" save "$connections"
  stop_server
  start_nginx
  wants load-https && run_wrk load-https nginx "https://127.0.0.1:$nginx_https/" load "$connections"
  wants newconn-https && run_wrk newconn-https nginx "https://127.0.0.1:$nginx_https/" load "$connections" -H "Connection: close"
  wants c1000-https && run_wrk c1000-https nginx "https://127.0.0.1:$nginx_https/" load 1000
  wants load-http && run_wrk load-http nginx "http://127.0.0.1:$nginx_http/" load "$connections"
  wants board-https && run_wrk board-https nginx "https://127.0.0.1:$nginx_board/" board "$connections"
  stop_nginx
  start_server https
  wants load-https && run_wrk load-https server "https://127.0.0.1:$port/" load "$connections"
  wants board-https && run_wrk board-https server "https://127.0.0.1:$port/" board "$connections"
  wants newconn-https && run_wrk newconn-https server "https://127.0.0.1:$port/" load "$connections" -H "Connection: close"
  wants c1000-https && run_wrk c1000-https server "https://127.0.0.1:$port/" load 1000
  stop_server
  start_server http
  wants save-http && run_wrk save-http server "http://127.0.0.1:$port/" save "$connections"
  wants load-http && run_wrk load-http server "http://127.0.0.1:$port/" load "$connections"
  stop_server
done

rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
nginx_rss_kb() {  # the workers' resident memory together
  local total=0 p
  for p in $(pgrep -P "$nginx_pid"); do total=$((total + $(rss_kb "$p"))); done
  echo "$total"
}
idle_line=""
if wants idle-tls; then
  # Memory of idle TLS connections: resident memory with them open minus before.
  for target in server nginx; do
    if [ $target = server ]; then start_server https; tport=$port; else start_nginx; tport=$nginx_https; fi
    sleep 0.5
    before=$([ $target = server ] && rss_kb "$pid" || nginx_rss_kb)
    coproc HOLD { taskset -c "$wrk_cpus" python3 "$here/idle_tls.py" "$tport" "$work/certs/ca.crt" "$idle_tls"; }
    read -r ready <&"${HOLD[0]}" || true
    sleep 1
    after=$([ $target = server ] && rss_kb "$pid" || nginx_rss_kb)
    exec {HOLD[1]}>&-
    wait "$HOLD_PID" 2>/dev/null || true
    per=$(( (after - before) * 1024 / idle_tls ))
    echo "  idle-tls $target: $ready connections, RSS ${before} kB -> ${after} kB, $((per / 1024)).$(( (per % 1024) * 10 / 1024 )) kB per connection"
    idle_line="$idle_line idle-tls $target: $((per / 1024)) kB per connection;"
    if [ $target = server ]; then stop_server; else stop_nginx; fi
  done
fi

wal_line=""
if wants wal-storm && [ "$backend" = sqlite ]; then
  # The -wal file under a save storm and after it.
  wal="$work/bench.db-wal"
  start_server https
  taskset -c "$wrk_cpus" wrk -t2 -c"$connections" -d"${storm_seconds}s" -s "$here/save.lua" \
    "https://127.0.0.1:$port/" -- "$work/tokens.txt" >"$work/storm.txt" 2>&1 &
  storm=$!
  max=0
  while kill -0 "$storm" 2>/dev/null; do
    size=$(stat -c %s "$wal" 2>/dev/null || echo 0)
    [ "$size" -gt "$max" ] && max=$size
    sleep 0.2
  done
  wait "$storm" || true
  sleep 3
  idle=$(stat -c %s "$wal" 2>/dev/null || echo 0)
  db=$(stat -c %s "$work/bench.db")
  storm_rps="$(grep -o 'rps=[0-9]*' "$work/storm.txt" | cut -d= -f2)"
  wal_line="wal-storm: ${storm_seconds}s of saves at ${storm_rps:-?} req/s, -wal at most $((max / 1048576)) MB ($max bytes), $idle bytes 3 s after, database $((db / 1024)) kB"
  echo "  $wal_line"
  stop_server
fi

echo
echo "medians of $rounds rounds (requests/s, p99 ms):"
printf "%-14s %10s %8s %8s %10s %8s %8s %8s %8s %8s\n" "scenario" "server" "p99" "cpu_us" "nginx" "p99" "cpu_us" "ratio" "cpu_ratio" "db_us"
awk '
  { key = $1 " " $2; n[key]++; rps[key, n[key]] = $3; p99[key, n[key]] = $4; cpu[key, n[key]] = $5; db[key, n[key]] = $6; scen[$1] = 1 }
  function median(arr, key, count,   i, j, t, v) {
    for (i = 1; i <= count; i++) v[i] = arr[key, i]
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
  }
  END {
    for (s in scen) {
      ks = s " server"; kn = s " nginx"
      sr = n[ks] ? median(rps, ks, n[ks]) : 0; sp = n[ks] ? median(p99, ks, n[ks]) : 0
      sc = n[ks] ? median(cpu, ks, n[ks]) : 0
      nr = n[kn] ? median(rps, kn, n[kn]) : 0; np = n[kn] ? median(p99, kn, n[kn]) : 0
      nc = n[kn] ? median(cpu, kn, n[kn]) : 0
      sd = n[ks] ? median(db, ks, n[ks]) : 0
      sd = own_db ? sprintf("%.1f", sd) : "-"
      if (nr > 0) printf "%-14s %10.0f %8.2f %8.1f %10.0f %8.2f %8.1f %7.2fx %7.2fx %8s\n", s, sr, sp, sc, nr, np, nc, sr / nr, (sc > 0 ? nc / sc : 0), sd
      else printf "%-14s %10.0f %8.2f %8.1f %10s %8s %8s %8s %8s %8s\n", s, sr, sp, sc, "-", "-", "-", "-", "-", sd
    }
  }' own_db="$([ -n "$pg_data" ] && echo 1 || echo 0)" "$work/results.txt" | sort
[ -n "$board_line" ] && echo "submit-run (stand-in verifier, one at a time, $board_runs runs): ${board_line#RESULT }"
[ -n "$idle_line" ] && echo "${idle_line% ;}"
[ -n "$wal_line" ] && echo "$wal_line"
exit 0
