#!/bin/bash
# Files per second per core of every mode over the corpus: quillon-batch with one job,
# and with one job per processor. PDF to CAD reads the corpus's drawings made PDF first.
# Usage: modes_per_core.sh [build folder] [corpus folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
corpus=$(cd "${2:-$(dirname "$0")/../../../shared/corpus}" && pwd)
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/quillon-batch" --mode cad2pdf --recursive --out "$work/pdf" "$corpus" >/dev/null || true

measure() {  # mode jobs input [options]
  local mode=$1 jobs=$2 input=$3
  shift 3
  rm -rf "$work/out"
  local s=$(date +%s.%N)
  "$build/quillon-batch" --mode "$mode" --recursive --jobs "$jobs" --out "$work/out" \
    --report "$work/r.jsonl" "$@" "$input" >/dev/null || true
  local t=$(awk "BEGIN { print $(date +%s.%N) - $s }")
  local n=$(($(wc -l <"$work/r.jsonl") - 1))
  local ok=$(grep -c '"status":"\(done\|lossy\)"' "$work/r.jsonl" || true)
  awk "BEGIN { printf \"%-12s jobs %2d  %3d files (%3d converted) in %6.2f s  %6.2f files/s  %6.2f files/s/core\n\", \
       \"$mode\", $jobs, $n, $ok, $t, $n / $t, $n / $t / $jobs }"
}

echo "corpus $corpus, $cores processors, load: $(cut -d' ' -f1-3 /proc/loadavg)"
# Version conversion to DXF: what every build can write.
declare -A options=([cad2version]="--format dxf")
for mode in cad2version cad2pdf cad2pic dwgdxf cad2dwf pdf2cad; do
  input=$corpus
  [ "$mode" = pdf2cad ] && input=$work/pdf
  # shellcheck disable=SC2086  # options are words
  measure "$mode" 1 "$input" ${options[$mode]:-}
  # shellcheck disable=SC2086
  measure "$mode" "$cores" "$input" ${options[$mode]:-}
done
