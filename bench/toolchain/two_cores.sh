#!/bin/sh
# Wall time of the toolchain integration tests on two cores: serially (the slowest
# cases first) and with four tests at once. Usage: two_cores.sh [build folder]
set -eu
build=${1:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$(date +%s.%N)
taskset -c 0,1 ctest --test-dir "$build" -L toolchain -j1 >"$log" 2>&1 || true
serial=$(awk "BEGIN { print $(date +%s.%N) - $start }")
grep -E 'Test +#' "$log" | sed -E 's/^.*Test +#[0-9]+: ([^ ]+).* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -8
start=$(date +%s.%N)
taskset -c 0,1 ctest --test-dir "$build" -L toolchain -j4 >"$log" 2>&1 || true
parallel=$(awk "BEGIN { print $(date +%s.%N) - $start }")
grep -E 'tests passed' "$log"
printf 'serial %.1f s, four at once %.1f s (two cores)\n' "$serial" "$parallel"
