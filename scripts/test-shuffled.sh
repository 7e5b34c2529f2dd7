#!/usr/bin/env bash
# Runs every test program of a built preset whole, its tests in a shuffled order, once per seed.
# CTest starts each test in a process of its own, so no test of a program ever runs after
# another there; here they share one process, and a test that relies on state another left
# behind (or that leaves state behind) fails.
#   scripts/test-shuffled.sh [seed...]        (default seeds: 1 2)
#   CC_SHUFFLE_PRESET=debug-asan              the built preset whose programs are run
#   CC_SHUFFLE_JOBS=N                         programs run at once (default: the core count)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${CC_SHUFFLE_PRESET:-debug-asan}"
jobs="${CC_SHUFFLE_JOBS:-$(nproc)}"
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2)
cd "$root"

# The programs CTest knows (one line per registered test names its program).
mapfile -t programs < <(ctest --preset "$preset" -N -V |
    sed -n 's/^[0-9]*: Test command: \([^ ]*\) .*/\1/p' | sort -u)
if [ ${#programs[@]} -eq 0 ]; then
    echo "no test programs found: build the $preset preset first" >&2
    exit 2
fi
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# One program, one seed; the environment is the one cc_add_gtest gives every test.
run_one() {
    local program="$1" seed="$2" log
    log="$3/$(basename "$program").$seed.log"
    if (cd "$(dirname "$program")" &&
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
            UBSAN_OPTIONS=print_stacktrace=1 \
            "$program" --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1); then
        echo "passed  seed $seed  $(basename "$program")"
    else
        echo "FAILED  seed $seed  $(basename "$program")"
        grep -E '^\[  FAILED  \]|ERROR: AddressSanitizer|runtime error' "$log" | sort -u | head -20
        return 1
    fi
}
export -f run_one

status=0
for seed in "${seeds[@]}"; do
    printf '%s\n' "${programs[@]}" |
        xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3"' _ {} "$seed" "$logs" || status=1
done
exit $status
