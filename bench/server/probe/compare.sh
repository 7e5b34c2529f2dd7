#!/usr/bin/env bash
# Keep-alive behaviour of the two HTTP libraries at 64 connections, each server on two cores:
#   bench/server/probe/compare.sh BUILD_DIR      (a build with -DCC_BUILD_PROBES=ON)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="${1:?build dir}/bench/server"
port=18180
run() {  # name, command...
  local name="$1"; shift
  taskset -c 0,1 "$@" & local pid=$!
  sleep 0.5
  echo "$name: $(taskset -c 2-5 wrk -t4 -c64 -d5s -s "$here/fixed.lua" "http://127.0.0.1:$port/" | grep RESULT)"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}
run "cpp-httplib, 8 pool threads (its default)" "$bin/server-probe-httplib" $port 8
run "cpp-httplib, 64 pool threads" "$bin/server-probe-httplib" $port 64
run "cpp-httplib, 128 pool threads" "$bin/server-probe-httplib" $port 128
[ -x "$bin/server-probe-beast" ] && run "Boost.Beast, 2 I/O threads" "$bin/server-probe-beast" $port 2
