#!/bin/bash
# Time and peak memory of OdPdfExportEx on block references that fan out (levels x fan
# INSERTs, no cycle): the renderer's budget must end it with a note, whatever the fan-out.
#   bash bench/cadrender/fanout_memory.sh [build folder]
set -eu
build=${1:-build}
work=$(mktemp -d /tmp/quillon-fanout.XXXXXX)
trap 'rm -rf "$work"' EXIT
for shape in "4 10" "6 10" "10 10"; do
  set -- $shape
  python3 - "$1" "$2" "$work/fan.dxf" <<'PY'
import sys
levels, fan, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
g = lambda c, v: "%d\n%s\n" % (c, v)
s = g(0, "SECTION") + g(2, "BLOCKS")
for i in range(levels + 1):
    s += g(0, "BLOCK") + g(8, "0") + g(2, "L%d" % i) + g(70, 0) + g(10, 0) + g(20, 0) + g(30, 0)
    if i == 0:
        s += g(0, "LINE") + g(8, "0") + g(10, 0) + g(20, 0) + g(11, 1) + g(21, 0)
    for k in range(fan if i else 0):
        s += g(0, "INSERT") + g(8, "0") + g(2, "L%d" % (i - 1)) + g(10, k) + g(20, i)
    s += g(0, "ENDBLK")
s += g(0, "ENDSEC") + g(0, "SECTION") + g(2, "ENTITIES")
s += g(0, "INSERT") + g(8, "0") + g(2, "L%d" % levels) + g(10, 0) + g(20, 0)
s += g(0, "ENDSEC") + g(0, "EOF")
open(out, "w").write(s)
PY
  printf '%2d levels of %d: ' "$1" "$2"
  /usr/bin/time -f "%e s, peak %M KB" "$build/Tools/OdPdfExportEx.exe" "$work/fan.dxf" "$work/fan.pdf" 2>&1 |
    tr '\n' ' '
  echo
done
