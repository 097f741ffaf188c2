#!/bin/bash
# quillon-batch over many small drawings to PDF against the very converter commands it
# starts, run by xargs -P with the same parallelism. Both write every PDF; the times
# are wall clock, best of three runs taken in turn.
# Usage: batch_vs_xargs.sh [build folder] [files, 1000] [jobs, the processors]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
files=${2:-1000}
jobs=${3:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Small drawings: a fan of twenty lines, turned a little in every file.
mkdir -p "$work/in"
for i in $(seq 1 "$files"); do
  {
    printf '0\nSECTION\n2\nENTITIES\n'
    for k in $(seq 1 20); do
      printf '0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n%d.0\n21\n%d.0\n31\n0.0\n' "$((k * 5))" "$(((k * i) % 97))"
    done
    printf '0\nENDSEC\n0\nEOF\n'
  } >"$work/in/d$i.dxf"
done

# The exact arguments quillon-batch gives the converter, recorded once by a stand-in.
mkdir -p "$work/probe/Tools" "$work/one"
cp "$build/quillon-batch" "$work/probe/"
cat >"$work/probe/Tools/OdPdfExportEx.exe" <<'PROBE'
#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done >"$(dirname "$0")/../argv"
: >"$2"
PROBE
chmod +x "$work/probe/Tools/OdPdfExportEx.exe"
cp "$work/in/d1.dxf" "$work/one/"
"$work/probe/quillon-batch" --mode cad2pdf "$work/one" >/dev/null
mapfile -t options < <(tail -n +3 "$work/probe/argv")

seconds() { local s=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; awk "BEGIN { print $(date +%s.%N) - $s }"; }
best() { sort -n | head -1; }

run_batch() {
  rm -rf "$work/out"
  "$build/quillon-batch" --mode cad2pdf --jobs "$jobs" --out "$work/out" "$work/in"
}
run_xargs() {
  find "$work/in" -name '*.pdf' -delete
  find "$work/in" -name '*.dxf' | sort | xargs -P "$jobs" -I{} "$build/Tools/OdPdfExportEx.exe" {} {}.pdf "${options[@]}"
}

# Turn about, so that a busy spell of the machine falls on both.
: >"$work/ours"
: >"$work/peer"
for r in 1 2 3; do
  seconds run_batch >>"$work/ours"
  seconds run_xargs >>"$work/peer"
done
ours=$(best <"$work/ours")
peer=$(best <"$work/peer")
made=$(find "$work/out" -name '*.pdf' | wc -l)
peer_made=$(find "$work/in" -name '*.pdf' | wc -l)
echo "converter arguments: ${options[*]}"
printf 'quillon-batch: %d files in %.2f s (%d PDFs)\n' "$files" "$ours" "$made"
printf 'xargs -P %d:   %d files in %.2f s (%d PDFs)\n' "$jobs" "$files" "$peer" "$peer_made"
awk "BEGIN { printf \"ratio %.3f (jobs %d)\n\", $ours / $peer, $jobs }"
