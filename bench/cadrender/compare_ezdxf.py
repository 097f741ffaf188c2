#!/usr/bin/python3
"""PDF export time per corpus drawing: OdPdfExportEx.exe against ezdxf's
drawing add-on (matplotlib back end) on the same files and page size.

usage: /usr/bin/python3 compare_ezdxf.py <build dir> [corpus dxf dir] [runs]

Ours is timed as the whole process the window starts (start-up, read, render,
write); ezdxf in-process from readfile to the written PDF (its interpreter
start and imports not counted, which favours it). Best of `runs` each.
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402

import logging  # noqa: E402

logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)

build = sys.argv[1]
corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "../../../shared/corpus/dxf")
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
exe = os.path.join(build, "Tools", "OdPdfExportEx.exe")
args = ["--paper", "Custom", "--paper-width", "800", "--paper-height", "600", "--geom-res", "600",
        "--color-res", "600", "--bw-res", "600", "--color-policy", "AsIs"]


def ours(path, out):
    best = float("inf")
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run([exe, path, out] + args, check=True)
        best = min(best, time.perf_counter() - t)
    return best


def theirs(path, out):
    best = float("inf")
    for _ in range(runs):
        t = time.perf_counter()
        doc = ezdxf.readfile(path)
        fig = plt.figure(figsize=(800 / 72, 600 / 72))
        ax = fig.add_axes([0, 0, 1, 1])
        Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
        fig.savefig(out, format="pdf")
        plt.close(fig)
        best = min(best, time.perf_counter() - t)
    return best


with tempfile.TemporaryDirectory() as tmp:
    total_ours = total_theirs = 0.0
    print(f"{'drawing':28} {'bytes':>9} {'ours ms':>9} {'ezdxf ms':>9} {'ratio':>7}")
    for path in sorted(glob.glob(os.path.join(corpus, "*.dxf"))):
        name = os.path.basename(path)
        a = ours(path, os.path.join(tmp, "ours.pdf"))
        try:
            b = theirs(path, os.path.join(tmp, "theirs.pdf"))
        except Exception as e:  # a drawing ezdxf cannot draw is reported, not timed
            print(f"{name:28} {os.path.getsize(path):9} {a * 1000:9.1f} {'failed':>9}   ({type(e).__name__})")
            continue
        total_ours += a
        total_theirs += b
        print(f"{name:28} {os.path.getsize(path):9} {a * 1000:9.1f} {b * 1000:9.1f} {b / a:7.1f}x")
    print(f"{'total':28} {'':9} {total_ours * 1000:9.1f} {total_theirs * 1000:9.1f} {total_theirs / total_ours:7.1f}x")
