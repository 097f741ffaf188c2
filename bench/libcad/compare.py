#!/usr/bin/python3
"""Read + write every corpus DXF with libcad and with ezdxf (readfile + saveas).

usage: bench/libcad/compare.py <build-folder> [corpus-dxf-folder] [repeats]
Prints seconds per file for both and the ratio ezdxf / libcad (goal: >= 10).
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "../../../shared/corpus/dxf")
repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 5
files = sorted(glob.glob(os.path.join(corpus, "*.dxf")))
if not files:
    sys.exit("no DXF files in " + corpus)

import ezdxf  # noqa: E402  (after argument checks: importing takes a while)
ezdxf.options.use_matplotlib = False

with tempfile.TemporaryDirectory() as out:
    tool = os.path.join(build, "bench", "cad_readwrite_bench")
    res = subprocess.run([tool, out, str(repeats)] + files, capture_output=True, text=True, check=True)
    ours = {line.rsplit(" ", 1)[0]: float(line.rsplit(" ", 1)[1]) for line in res.stdout.splitlines()}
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
