#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang, ASan+UBSan) in build/fuzz and runs each of them
# for a while, all at once, one core each.
#   scripts/fuzz.sh [seconds] [target...]      default: 30 seconds, every target
# Seeds come from fuzz/corpus/<target>/ and fuzz/regressions/<target>/ (read only); what the
# fuzzer adds goes to build/fuzz/corpus/<target>/, crashes to build/fuzz/crashes/<target>/,
# and each run's log to build/fuzz/logs/<target>.log. A crash is a bug: copy its file into
# fuzz/regressions/<target>/ with the fix, so the replay test (test_fuzz_replay) keeps it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
shift || true
build="$root/build/fuzz"

cxx="${CC_FUZZ_CXX:-$(command -v clang++-16 || command -v clang++)}"
cc="${CC_FUZZ_CC:-$(command -v clang-16 || command -v clang)}"
export CCACHE_BASEDIR="$root"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
  -DCC_FUZZ=ON >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^cc_add_fuzzer(\([A-Za-z0-9]*\).*/\1/p' "$root/fuzz/FuzzTargets.cmake")
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/logs"
# Targets that write files (the preference store) are much faster on a RAM disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/crashes/$t" "$root/fuzz/corpus/$t"
  seeds=("$root/fuzz/corpus/$t")
  [ -d "$root/fuzz/regressions/$t" ] && seeds+=("$root/fuzz/regressions/$t")
  # Leaks are checked by the replay test; here they would stop a run that found nothing else.
  (cd "$build/crashes/$t" &&
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/fuzz/ubsan.supp" \
    ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer || true)" \
    "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -close_fd_mask=1 "$build/corpus/$t" "${seeds[@]}" >"$build/logs/$t.log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then result="ok"; else result="FOUND A CRASH"; status=1; fi
  line="$(grep -E '^#[0-9]+' "$build/logs/$t.log" | tail -1 || true)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/logs/$t.log" | tail -1)"
  cov="$(echo "$line" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
  printf '%-16s %-14s runs %-10s exec/s %-8s %s\n' "$t" "$result" "${runs:-?}" "${speed:-?}" "$cov"
done
[ $status -eq 0 ] || echo "Crash inputs: $build/crashes/<target>/ (logs in $build/logs/)"
exit $status
