#!/usr/bin/python3
"""Read + write drawings with libcad and with its peers, side by side in one run.

usage: bench/libcad/compare.py <build-folder> [corpus-dxf-folder] [repeats]
    Every corpus DXF read and written back with libcad and with ezdxf (readfile + saveas):
    seconds per file and the ratio ezdxf / libcad.
usage: bench/libcad/compare.py <build-folder> --synthetic [entities ...]
    The mixed drawing (lines, circles, arcs, polylines, texts, inserts; default 10k, 100k
    and 1M entities) as DXF read + written by libcad and by ezdxf, and as DWG 2018 turned
    into DXF by OdCopyEx and by LibreDWG's dwg2dxf; each case a process of its own under
    /usr/bin/time: wall seconds and maximum resident MB; and the DWG 2018 itself made from
    the DXF by OdCopyEx (no peer: set it against the model). Run the 1M case under
    `flock /tmp/quillon-heavy.lock` (ezdxf alone needs about 1.7 GB).
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.join(HERE, "../../../shared")


def timed(cmd):
    """Runs cmd under /usr/bin/time -v: (wall seconds, peak resident MB)."""
    res = subprocess.run(["/usr/bin/time", "-v"] + cmd, capture_output=True, text=True)
    if res.returncode != 0:
        raise RuntimeError(" ".join(cmd) + ": " + res.stderr.strip().splitlines()[-1])
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", res.stderr).group(1))
    clock = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", res.stderr)
    h, m, s = clock.groups()
    return int(h or 0) * 3600 + int(m) * 60 + float(s), peak / 1024.0, res.stdout


def synthetic(build, sizes):
    bench = os.path.join(build, "bench")
    copy = os.path.join(build, "Tools", "OdCopyEx.exe")
    dwg2dxf = os.path.join(SHARED, "tools/libredwg/dwg2dxf")
    ez = "import ezdxf, sys; ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2])"
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for n in sizes:
            dxf, dwg = os.path.join(tmp, f"mixed_{n}.dxf"), os.path.join(tmp, f"mixed_{n}.dwg")
            subprocess.run([os.path.join(bench, "cad_synthetic_dxf"), str(n), dxf], check=True)
            t_write, peak_write, _ = timed([copy, dxf, dwg, "ACAD2018", "dwg"])
            out = os.path.join(tmp, "out")
            os.makedirs(out, exist_ok=True)
            t, peak, text = timed([os.path.join(bench, "cad_readwrite_bench"), out, "1", dxf])
            model = float(text.split()[-1])
            rows.append((n, "DXF read + write", "libcad", t, peak, model))
            # No peer writes DWG here: the measure is the model and the DXF read beside it.
            rows.append((n, "DXF -> DWG 2018", "OdCopyEx", t_write, peak_write, None))
            t, peak, _ = timed([sys.executable, "-c", ez, dxf, os.path.join(out, "ez.dxf")])
            rows.append((n, "DXF read + write", "ezdxf", t, peak, None))
            t, peak, _ = timed([copy, dwg, os.path.join(out, "dwg.dxf"), "DWG2DXF", "dxf"])
            rows.append((n, "DWG 2018 -> DXF", "OdCopyEx", t, peak, None))
            if os.path.exists(dwg2dxf):
                t, peak, _ = timed([dwg2dxf, "-y", "-o", os.path.join(out, "lr.dxf"), dwg])
                rows.append((n, "DWG 2018 -> DXF", "dwg2dxf", t, peak, None))
            else:
                print("dwg2dxf absent: the DWG peer is left out", file=sys.stderr)
    print(f"| entities | job | program | seconds | peak MB | model bytes/entity |")
    print(f"|---|---|---|---|---|---|")
    for n, job, prog, t, peak, model in rows:
        per = f"{model * 1024 * 1024 / n:.0f}" if model is not None else ""
        print(f"| {n:,} | {job} | {prog} | {t:.2f} | {peak:.0f} | {per} |")


def corpus(build, folder, repeats):
    files = sorted(glob.glob(os.path.join(folder, "*.dxf")))
    if not files:
        sys.exit("no DXF files in " + folder)
    import ezdxf  # after argument checks: importing takes a while
    ezdxf.options.use_matplotlib = False
    with tempfile.TemporaryDirectory() as out:
        tool = os.path.join(build, "bench", "cad_readwrite_bench")
        res = subprocess.run([tool, out, str(repeats)] + files, capture_output=True, text=True,
                             check=True)
        ours = {line.split(" ")[0]: float(line.split(" ")[1]) for line in res.stdout.splitlines()}
        theirs = {}
        for f in files:
            t0 = time.perf_counter()
            try:
                for _ in range(max(1, repeats // 2)):
                    doc = ezdxf.readfile(f)
                    doc.saveas(os.path.join(out, "ez_" + os.path.basename(f)))
            except Exception as ex:  # ezdxf cannot write some real files back
                print(f"ezdxf fails on {os.path.basename(f)}: {type(ex).__name__}", file=sys.stderr)
                continue
            theirs[f] = (time.perf_counter() - t0) / max(1, repeats // 2)
    print(f"{'file':34} {'libcad s':>10} {'ezdxf s':>10} {'ratio':>7}")
    both = [f for f in files if f in theirs]
    for f in files:
        if f in theirs:
            print(f"{os.path.basename(f):34} {ours[f]:10.4f} {theirs[f]:10.4f} {theirs[f] / ours[f]:7.1f}")
        else:
            print(f"{os.path.basename(f):34} {ours[f]:10.4f} {'failed':>10}")
    # Totals over the files both manage.
    total_ours, total_theirs = sum(ours[f] for f in both), sum(theirs[f] for f in both)
    print(f"{'total':34} {total_ours:10.4f} {total_theirs:10.4f} {total_theirs / total_ours:7.1f}")


build = sys.argv[1] if len(sys.argv) > 1 else "build"
if len(sys.argv) > 2 and sys.argv[2] == "--synthetic":
    synthetic(build, [int(a) for a in sys.argv[3:]] or [10000, 100000, 1000000])
else:
    corpus(build, sys.argv[2] if len(sys.argv) > 2 else os.path.join(SHARED, "corpus/dxf"),
           int(sys.argv[3]) if len(sys.argv) > 3 else 5)
