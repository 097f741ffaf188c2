#!/bin/sh
# DWF import (read + DXF write) against the independent reader dwfcheck reading
# the same files: ocean.dwf, and the largest corpus drawing exported to DWF.
# Median wall time of five runs and their median peak memory.
# Usage: import_vs_dwfcheck.sh [build folder]
set -eu
build=${1:-build}
shared=$(dirname "$0")/../../../shared
corpus=$shared/corpus
dwfcheck=$shared/tools/dwf/dwfcheck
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
    printf '  %-14s %6.2f s  %7d KB peak\n' "$name" "$wall" "$rss"
}

drawing=$(ls -S "$corpus"/dxf/*.dxf "$corpus"/dwg/*.dwg | head -1)
"$build/Tools/OdDwfExportEx.exe" "$drawing" "$out/largest.dwf" B6 >/dev/null
for dwf in "$corpus/dwf/ocean.dwf" "$out/largest.dwf"; do
    echo "$(basename "$dwf") ($(wc -c <"$dwf") bytes)"
    measure OdDwfImportEx "$build/Tools/OdDwfImportEx.exe" "$dwf" "$out/a.dxf"
    measure dwfcheck "$dwfcheck" --compact "$dwf"
done
