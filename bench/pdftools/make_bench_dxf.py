"""Writes a synthetic mixed drawing as DXF for the CAD to PDF and PDF to DXF
benchmarks at scale: `count` entities in a square grid of cells, each cell a
line, a circle, an arc, a polyline or a text (in that rotation), sized to its
cell so that a page of the whole drawing stays readable when zoomed.

usage: make_bench_dxf.py OUT.dxf COUNT"""
import math
import sys


def entities(count):
    side = max(1, int(math.ceil(math.sqrt(count))))
    cell = 10.0
    for n in range(count):
        x, y = (n % side) * cell, (n // side) * cell
        kind = n % 5
        if kind == 0:
            yield "LINE", [(10, x + 1), (20, y + 1), (11, x + 9), (21, y + 8)]
        elif kind == 1:
            yield "CIRCLE", [(10, x + 5), (20, y + 5), (40, 1.5 + n % 7 * 0.5)]
        elif kind == 2:
            yield "ARC", [(10, x + 5), (20, y + 5), (40, 3.5), (50, n % 360), (51, (n % 360 + 30 + n % 250) % 360)]
        elif kind == 3:
            yield "LWPOLYLINE", [(90, 4), (70, 1), (10, x + 1), (20, y + 1), (10, x + 9), (20, y + 1),
                                 (10, x + 9), (20, y + 9), (10, x + 1), (20, y + 9)]
        else:
            yield "TEXT", [(10, x + 1), (20, y + 4), (40, 2.0), (1, "T%d" % n)]


def main(path, count):
    with open(path, "w") as f:
        f.write("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n")
        f.write("0\nSECTION\n2\nENTITIES\n")
        for kind, groups in entities(count):
            f.write("0\n%s\n8\n0\n" % kind)
            if kind == "LWPOLYLINE":
                f.write("100\nAcDbEntity\n100\nAcDbPolyline\n")
            for code, value in groups:
                f.write("%d\n%s\n" % (code, value))
        f.write("0\nENDSEC\n0\nEOF\n")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
