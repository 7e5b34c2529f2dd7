# Shared by run.sh and verify.sh (sourced).

# Starts `comboclimb-server serve` on CPUS with the given arguments (after --listen, which is
# a free loopback port); sets `pid` and `port`, or prints the server's output and exits.
#   bench_start_server CPUS SERVER_BINARY OUT_FILE ERR_FILE ARGS...
bench_start_server() {
  local cpus="$1" binary="$2" out="$3" err="$4"
  shift 4
  taskset -c "$cpus" "$binary" serve --listen 127.0.0.1:0 "$@" >"$out" 2>"$err" &
  pid=$!
  port=""
  for _ in $(seq 1 200); do
    port="$(grep -o '"port":[0-9]*' "$out" 2>/dev/null | head -1 | cut -d: -f2)" || true
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "server did not start:"
  cat "$out" "$err"
  exit 1
}

# The median and the p99 of numbers given one a line: "p50_ms=… p99_ms=… max_ms=… n=…".
bench_percentiles() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "n=0"; exit }
    p50 = v[int((NR - 1) * 0.50) + 1]; p99 = v[int((NR - 1) * 0.99) + 1]
    printf "p50_ms=%.1f p99_ms=%.1f max_ms=%.1f n=%d\n", p50, p99, v[NR], NR
  }'
}
