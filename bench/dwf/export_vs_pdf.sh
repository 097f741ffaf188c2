#!/bin/sh
# DWF export of the largest corpus drawing against our PDF export of the same
# drawing, both as the window runs them: median wall time of five runs and the
# peak memory of one. Usage: export_vs_pdf.sh [build folder] [drawing]
set -eu
build=${1:-build}
corpus=$(dirname "$0")/../../../shared/corpus
drawing=${2:-$(ls -S "$corpus"/dxf/*.dxf "$corpus"/dwg/*.dwg | head -1)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() { # name, then the command line
    name=$1
    shift
    for i in 1 2 3 4 5; do
        /usr/bin/time -f '%e %M' -o "$out/time" "$@" >/dev/null 2>&1
        cat "$out/time"
    done >"$out/runs"
    wall=$(cut -d' ' -f1 "$out/runs" | median)
    rss=$(cut -d' ' -f2 "$out/runs" | median)
    printf '%-14s %6.2f s  %7d KB peak\n' "$name" "$wall" "$rss"
}

echo "drawing: $drawing ($(wc -c <"$drawing") bytes)"
measure OdDwfExportEx "$build/Tools/OdDwfExportEx.exe" "$drawing" "$out/a.dwf" B6
measure OdPdfExportEx "$build/Tools/OdPdfExportEx.exe" "$drawing" "$out/a.pdf"
printf 'sizes: DWF %d bytes, PDF %d bytes\n' "$(wc -c <"$out/a.dwf")" "$(wc -c <"$out/a.pdf")"
