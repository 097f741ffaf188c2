#!/bin/bash
# Runs every fuzz target far longer than CI does, with the dictionary of hostile values,
# a per-input limit that turns a hang into a finding, and a memory limit per target.
#   bash bench/fuzz/fuzz_long.sh [seconds per target] [build folder]
# Findings are left as crash-<target>.bin / hang-<target>.bin in the work folder printed.
set -u
seconds=${1:-600}
build=${2:-build}
src=$(cd "$(dirname "$0")/../.." && pwd)
bin="$build/tests/fuzz"
work=$(mktemp -d /tmp/quillon-fuzz.XXXXXX)
corpus="$src/../shared/corpus"
declare -A seeds=(
  [fuzz_dxf]="$src/tests/tools/libcad/fuzz_seeds $corpus/dxf"
  [fuzz_dwg]="$corpus/dwg"
  [cadrender_fuzz]="$src/tests/tools/cadrender/seeds $src/tests/tools/libcad/fuzz_seeds"
  [pdf2cad_fuzz]="$src/tests/tools/PDF2CAD/seeds"
  [mudraw_fuzz]="$src/tests/tools/PDF2CAD/seeds"
)
echo "work folder: $work"
status=0
for target in "${!seeds[@]}"; do
  [ -x "$bin/$target" ] || { echo "$target: not built"; continue; }
  (
    cd "$work" && ulimit -v $((4 * 1024 * 1024)) &&
      "$(cd "$src" && realpath "$bin/$target")" --iterations 1000000000 --seconds "$seconds" \
        --input-seconds 30 --seed "$RANDOM" --dict "$src/tests/fuzz/hostile.dict" ${seeds[$target]}
  ) >"$work/$target.log" 2>&1 &
done
wait
for target in "${!seeds[@]}"; do
  printf '%-16s %s\n' "$target" "$(tail -n 1 "$work/$target.log" 2>/dev/null)"
  grep -q "no crash" "$work/$target.log" 2>/dev/null || status=1
done
ls "$work"/crash-* "$work"/hang-* 2>/dev/null
exit $status
