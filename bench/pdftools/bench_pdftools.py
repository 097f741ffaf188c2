"""Speed, peak memory and fidelity of Quillon's PDF tools against reference programs.

  /usr/bin/python3 bench_pdftools.py BUILD_DIR [--big] [--work DIR]
  /usr/bin/python3 bench_pdftools.py BUILD_DIR --scale [--before OLD_BUILD_DIR] [--work DIR]

mudraw.exe is compared with `mutool draw` (same band height, same size) for PNG at
1920 x 1080 and, with --big, at 60000 x 30000 (plus the other banded types at that
size, to show that memory stays bounded by the band). PDF2CAD.exe is compared with
pstoedit's DXF output for time, memory and how much of the known geometry of the
test sheet comes back (lines, circles, text within 0.1 mm). Times are wall-clock
medians of several runs (one run for the big sizes), memory is the peak resident
set reported by /usr/bin/time."""
import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_bench_pdf  # noqa: E402

MM = 25.4 / 72


def measure(cmd, runs):
    times, peaks = [], []
    for _ in range(runs):
        start = time.perf_counter()
        r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, capture_output=True, text=True)
        times.append(time.perf_counter() - start)
        if r.returncode != 0:
            raise SystemExit("failed: %s\n%s" % (" ".join(cmd), r.stderr))
        peaks.append(int(r.stderr.strip().splitlines()[-1]) / 1024.0)
    return statistics.median(times), max(peaks)


def row(name, t, mb, ref=None):
    extra = ""
    if ref:
        extra = " | %+.0f %% | %+.0f %%" % ((t / ref[0] - 1) * 100 if ref[0] > 0 else 0, (mb / ref[1] - 1) * 100)
    print("| %s | %.3f s | %.0f MB%s |" % (name, t, mb, extra))


def png_rows_ok(path):
    """Decodes a PNG's pixel stream with zlib, band by band: (width, height, whether every row is there)."""
    import struct
    import zlib
    with open(path, "rb") as f:
        if f.read(8) != b"\x89PNG\r\n\x1a\n":
            return 0, 0, False
        inflate = zlib.decompressobj()
        size = 0
        w = h = 0
        while True:
            head = f.read(8)
            if len(head) < 8:
                return w, h, False
            length, kind = struct.unpack(">I4s", head)
            data = f.read(length)
            f.read(4)
            if kind == b"IHDR":
                w, h = struct.unpack(">II", data[:8])
            elif kind == b"IDAT":
                size += len(inflate.decompress(data))
            elif kind == b"IEND":
                size += len(inflate.flush())
                return w, h, size == h * (1 + 3 * w) and inflate.eof


def bench_mudraw(build, work, pdf, dense, big):
    mudraw = os.path.join(build, "mudraw.exe")
    print("\n### mudraw.exe vs mutool draw\n")
    print("| run | time | peak memory | time vs mutool | memory vs mutool |")
    print("|---|---|---|---|---|")
    sizes = [(1920, 1080, 10)] + ([(60000, 30000, 1)] if big else [])
    for w, h, runs in sizes:
        out = os.path.join(work, "png-%d" % w)
        os.makedirs(out, exist_ok=True)
        ref = measure(["mutool", "draw", "-q", "-B", "1000", "-w", str(w), "-h", str(h), "-o",
                       os.path.join(out, "ref%d.png"), pdf], runs)
        ours = measure([mudraw, "-B", "1000", "-w", str(w), "-h", str(h), "-o", os.path.join(out, "%d.png"), pdf], runs)
        row("mutool draw PNG %d x %d" % (w, h), *ref)
        row("mudraw PNG %d x %d" % (w, h), *ours, ref=ref)
        if w > 1920:
            pw, ph, ok = png_rows_ok(os.path.join(out, "1.png"))
            print("| (mudraw's PNG is %d x %d; zlib %s every row) | | | | |" % (pw, ph, "decodes" if ok else "FAILS on"))
        if w == 1920:
            ref = measure(["mutool", "draw", "-q", "-B", "1000", "-w", str(w), "-h", str(h), "-o",
                           os.path.join(out, "ref%d.png"), dense], 3)
            ours = measure([mudraw, "-B", "1000", "-w", str(w), "-h", str(h), "-o", os.path.join(out, "%d.png"), dense], 3)
            row("mutool draw PNG %d x %d, dense sheet" % (w, h), *ref)
            row("mudraw PNG %d x %d, dense sheet" % (w, h), *ours, ref=ref)
        for name in os.listdir(out):
            os.remove(os.path.join(out, name))
    if big:
        out = os.path.join(work, "big")
        os.makedirs(out, exist_ok=True)
        for kind in ["jpg", "tiff", "gif", "bmp"]:
            try:
                t, mb = measure([mudraw, "-B", "1000", "-w", "60000", "-h", "30000", "-o",
                                 os.path.join(out, "%d." + kind), pdf], 1)
                row("mudraw %s 60000 x 30000" % kind.upper(), t, mb)
            except SystemExit as refused:
                print("| mudraw %s 60000 x 30000 | refused: %s | | | |" % (kind.upper(), str(refused).splitlines()[-1]))
            for name in os.listdir(out):
                os.remove(os.path.join(out, name))


def segments(doc):
    """Every straight piece in model space, as ((x0, y0), (x1, y1))."""
    segs = []
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "LINE":
            segs.append(((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
        elif t in ("LWPOLYLINE", "POLYLINE"):
            pts = [(p[0], p[1]) for p in (e.get_points("xy") if t == "LWPOLYLINE" else e.points())]
            segs += list(zip(pts, pts[1:]))
    return segs


def near(a, b, tol=0.1):
    return math.hypot(a[0] - b[0], a[1] - b[1]) <= tol


def fidelity(path):
    doc = ezdxf.readfile(path)
    errors = len(doc.audit().errors)
    lines, circles, texts = make_bench_pdf.expected_geometry()
    to_mm = lambda x, y: (x * MM, y * MM)
    segs = segments(doc)
    found_lines = sum(
        1 for x0, y0, x1, y1 in lines
        if any((near(s[0], to_mm(x0, y0)) and near(s[1], to_mm(x1, y1))) or
               (near(s[1], to_mm(x0, y0)) and near(s[0], to_mm(x1, y1))) for s in segs))
    dxf_circles = [e for e in doc.modelspace().query("CIRCLE")]
    found_circles = sum(
        1 for cx, cy, r in circles
        if any(near((c.dxf.center.x, c.dxf.center.y), to_mm(cx, cy)) and abs(c.dxf.radius - r * MM) <= 0.1
               for c in dxf_circles))
    dxf_texts = [e for e in doc.modelspace().query("TEXT MTEXT")]
    found_texts = sum(
        1 for x, y, s in texts
        if any(t.plain_text().strip() == s if t.dxftype() == "MTEXT" else t.dxf.text == s for t in dxf_texts
               if near((t.dxf.insert.x, t.dxf.insert.y), to_mm(x, y))))
    splines = len(doc.modelspace().query("SPLINE"))
    hatches = len(doc.modelspace().query("HATCH"))
    return errors, found_lines, len(lines), found_circles, len(circles), found_texts, len(texts), splines, hatches


def bench_pdf2cad(build, work, pdf, pages_pdf, dense):
    ours_exe = os.path.join(build, "Tools", "PDF2CAD.exe")
    ours_dxf = os.path.join(work, "ours.dxf")
    ref_dxf = os.path.join(work, "pstoedit.dxf")
    ours = measure([ours_exe, pdf, ours_dxf, os.path.join(work, "none.ini")], 10)
    # Ghostscript 10's new PDF interpreter gives pstoedit nothing; its older one works.
    ref = measure(["pstoedit", "-q", "-psarg", "-dNEWPDF=false", "-f", "dxf_s:-mm -filltohatch", pdf, ref_dxf], 3)
    print("\n### PDF2CAD.exe vs pstoedit (dxf_s, mm)\n")
    print("| run | time | peak memory | time vs pstoedit | memory vs pstoedit |")
    print("|---|---|---|---|---|")
    row("pstoedit", *ref)
    row("PDF2CAD", *ours, ref=ref)
    multi_ours = measure([ours_exe, pages_pdf, os.path.join(work, "ours20.dxf"), os.path.join(work, "none.ini")], 3)
    multi_ref = measure(["pstoedit", "-q", "-psarg", "-dNEWPDF=false", "-f", "dxf_s:-mm -filltohatch", pages_pdf,
                         os.path.join(work, "pstoedit20.dxf")], 1)
    row("pstoedit, 20 pages", *multi_ref)
    row("PDF2CAD, 20 pages", *multi_ours, ref=multi_ref)
    dense_ours = measure([ours_exe, dense, os.path.join(work, "dense.dxf"), os.path.join(work, "none.ini")], 3)
    dense_ref = measure(["pstoedit", "-q", "-psarg", "-dNEWPDF=false", "-f", "dxf_s:-mm", dense,
                         os.path.join(work, "pstoedit-dense.dxf")], 1)
    row("pstoedit, dense sheet", *dense_ref)
    row("PDF2CAD, dense sheet", *dense_ours, ref=dense_ref)
    print("\n| output (1 page) | audit errors | lines within 0.1 mm | circles as CIRCLE | texts in place | splines | hatches |")
    print("|---|---|---|---|---|---|---|")
    for name, path in (("pstoedit", ref_dxf), ("PDF2CAD", ours_dxf)):
        e, fl, nl, fc, nc, ft, nt, sp, ha = fidelity(path)
        print("| %s | %d | %d / %d | %d / %d | %d / %d | %d | %d |" % (name, e, fl, nl, fc, nc, ft, nt, sp, ha))


HEAVY_LOCK = "/tmp/quillon-heavy.lock"  # one run above a gigabyte at a time on a shared machine
EZDXF_PDF = """import sys, ezdxf, matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
doc = ezdxf.readfile(sys.argv[1])
fig = plt.figure(figsize=(800 / 72, 600 / 72))
ax = fig.add_axes([0, 0, 1, 1])
Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
fig.savefig(sys.argv[2], format="pdf")
"""


def timed(cmd, heavy):
    """Elapsed time and peak memory of one process, from /usr/bin/time (so that waiting
    for the heavy-run lock is not counted)."""
    prefix = ["flock", HEAVY_LOCK] if heavy else []
    r = subprocess.run(prefix + ["/usr/bin/time", "-f", "%e %M"] + cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit("failed: %s\n%s" % (" ".join(cmd), r.stderr))
    elapsed, peak = r.stderr.strip().splitlines()[-1].split()
    return float(elapsed), int(peak) / 1024.0


def kinds(dxf):
    """How many ARC, CIRCLE and SPLINE entities a DXF holds (read as groups, no model)."""
    counts = {"ARC": 0, "CIRCLE": 0, "SPLINE": 0}
    with open(dxf, encoding="utf-8", errors="replace") as f:
        previous = ""
        for line in f:
            line = line.strip()
            if previous == "0" and line in counts:
                counts[line] += 1
            previous = line
    return counts


def bench_scale(build, before, work, sizes):
    """PDF to DXF and CAD to PDF at 10k, 100k and 1M entities: ours, our earlier build
    (`before`, optional) and the peers (pstoedit; ezdxf's drawing add-on on the smallest)."""
    import make_bench_dxf
    pdf2cad = lambda b: os.path.join(b, "Tools", "PDF2CAD.exe")  # noqa: E731
    export = lambda b: os.path.join(b, "Tools", "OdPdfExportEx.exe")  # noqa: E731
    page = ["--paper", "Custom", "--paper-width", "800", "--paper-height", "600"]
    print("\n### PDF to DXF at scale (one page of n mixed primitives)\n")
    print("| n | program | time | peak memory | arcs and circles back as ARC/CIRCLE | splines |")
    print("|---|---|---|---|---|---|")
    for n in sizes:
        pdf = os.path.join(work, "mixed%d.pdf" % n)
        drawn = make_bench_pdf.write_mixed(pdf, n)
        arcs = drawn["circle"] + drawn["arc"]
        runs = [("PDF2CAD", [pdf2cad(build)], True)]
        if before:
            runs.append(("PDF2CAD before", [pdf2cad(before)], True))
        runs.append(("pstoedit", ["pstoedit", "-q", "-psarg", "-dNEWPDF=false", "-f", "dxf_s:-mm"], False))
        for name, cmd, ours in runs:
            out = os.path.join(work, "mixed%d-%s.dxf" % (n, name.replace(" ", "_")))
            args = cmd + ([pdf, out, os.path.join(work, "none.ini")] if ours else [pdf, out])
            t, mb = timed(args, ours and n >= 1000000)
            k = kinds(out)
            print("| %d | %s | %.2f s | %.0f MB | %d / %d | %d |"
                  % (n, name, t, mb, k["ARC"] + k["CIRCLE"], arcs, k["SPLINE"]))
            os.remove(out)
        os.remove(pdf)
    print("\n### CAD to PDF at scale (mixed drawing, 800 x 600 pt page)\n")
    print("| n | program | time | peak memory |")
    print("|---|---|---|---|")
    for n in sizes:
        dxf = os.path.join(work, "mixed%d.dxf" % n)
        make_bench_dxf.main(dxf, n)
        runs = [("OdPdfExportEx", [export(build), dxf, os.path.join(work, "ours.pdf")] + page)]
        if before:
            runs.append(("OdPdfExportEx before", [export(before), dxf, os.path.join(work, "before.pdf")] + page))
        if n <= min(sizes):  # about an hour at a million
            runs.append(("ezdxf drawing add-on", [sys.executable, "-c", EZDXF_PDF, dxf, os.path.join(work, "ezdxf.pdf")]))
        for name, cmd in runs:
            t, mb = timed(cmd, n >= 1000000 and name != "ezdxf drawing add-on")
            print("| %d | %s | %.2f s | %.0f MB |" % (n, name, t, mb))
        os.remove(dxf)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--big", action="store_true")
    ap.add_argument("--work")
    ap.add_argument("--scale", action="store_true", help="only the 10k, 100k and 1M entity runs")
    ap.add_argument("--before", help="an earlier build folder to run beside BUILD in --scale")
    args = ap.parse_args()
    if args.scale:
        work = args.work or tempfile.mkdtemp(prefix="pdftools-scale-")
        os.makedirs(work, exist_ok=True)
        bench_scale(args.build, args.before, work, [10000, 100000, 1000000])
        return
    work = args.work or tempfile.mkdtemp(prefix="pdftools-bench-")
    os.makedirs(work, exist_ok=True)
    pdf = os.path.join(work, "drawing.pdf")
    make_bench_pdf.main(pdf)
    pages_pdf = os.path.join(work, "drawing20.pdf")
    make_bench_pdf.main(pages_pdf, 20)
    dense = os.path.join(work, "dense.pdf")
    make_bench_pdf.write_dense(dense)
    print("Test sheet: A3 landscape, 100 lines, 96 circles, 96 labels, 30 filled boxes (%d bytes);" % os.path.getsize(pdf))
    print("dense sheet: A3, 200000 short lines and 20000 curves (%d bytes)" % os.path.getsize(dense))
    bench_mudraw(args.build, work, pdf, dense, args.big)
    bench_pdf2cad(args.build, work, pdf, pages_pdf, dense)


main()
