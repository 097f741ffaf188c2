#!/bin/sh
# DWF import (read + DXF write) against the independent reader dwfcheck reading
# the same files: ocean.dwf, and the largest corpus drawing exported to DWF.
# Median wall time of five runs and their median peak memory.
# Usage: import_vs_dwfcheck.sh [build folder] [more DWF files ...]
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
shared=$(dirname "$0")/../../../shared
corpus=$shared/corpus
dwfcheck=$shared/tools/dwf/dwfcheck
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

. "$(dirname "$0")/measure.sh"

drawing=$(ls -S "$corpus"/dxf/*.dxf "$corpus"/dwg/*.dwg | head -1)
"$build/Tools/OdDwfExportEx.exe" "$drawing" "$out/largest.dwf" B6 >/dev/null
for dwf in "$corpus/dwf/ocean.dwf" "$out/largest.dwf" "$@"; do
    echo "$(basename "$dwf") ($(wc -c <"$dwf") bytes)"
    measure "  OdDwfImportEx" "$build/Tools/OdDwfImportEx.exe" "$dwf" "$out/a.dxf"
    measure "  dwfcheck" "$dwfcheck" --compact "$dwf"
done
