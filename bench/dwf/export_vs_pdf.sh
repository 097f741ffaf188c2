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

. "$(dirname "$0")/measure.sh"

echo "drawing: $drawing ($(wc -c <"$drawing") bytes)"
measure OdDwfExportEx "$build/Tools/OdDwfExportEx.exe" "$drawing" "$out/a.dwf" B6
measure OdPdfExportEx "$build/Tools/OdPdfExportEx.exe" "$drawing" "$out/a.pdf"
printf 'sizes: DWF %d bytes, PDF %d bytes\n' "$(wc -c <"$out/a.dwf")" "$(wc -c <"$out/a.pdf")"
