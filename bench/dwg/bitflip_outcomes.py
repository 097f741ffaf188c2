#!/usr/bin/env python3
"""Flips one random bit in corpus DWGs and runs OdCopyEx on each, as the window would.

Counts the outcomes: refused (one line, no output), converted with a note that the
input is damaged, and converted silently. A silent conversion that writes a drawing
other than the clean file's is a wrong success; the script lists how many there are.
    python3 bench/dwg/bitflip_outcomes.py [count] [build folder]
"""
import os
import random
import subprocess
import sys
import tempfile

count = int(sys.argv[1]) if len(sys.argv) > 1 else 400
build = sys.argv[2] if len(sys.argv) > 2 else "build"
here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "..", "..", "..", "shared", "corpus", "dwg")
tool = os.path.join(build, "Tools", "OdCopyEx.exe")
files = sorted(f for f in os.listdir(corpus) if f.endswith(".dwg") and not f.startswith("pre13"))
rng = random.Random(23)
work = tempfile.mkdtemp(prefix="quillon-bitflip.")


def convert(data, name):
    src, out = os.path.join(work, name + ".dwg"), os.path.join(work, name + ".dxf")
    with open(src, "wb") as f:
        f.write(data)
    if os.path.exists(out):
        os.remove(out)
    r = subprocess.run([tool, src, out, "ACAD2018", "dxf"], capture_output=True, text=True, timeout=120)
    body = open(out, "rb").read() if os.path.exists(out) else None
    return r.returncode, r.stdout, body


clean = {f: convert(open(os.path.join(corpus, f), "rb").read(), "clean")[2] for f in files}
outcomes = {"refused": 0, "damaged, named": 0, "silent, same drawing": 0, "silent, different drawing": 0}
for i in range(count):
    f = files[i % len(files)]
    data = bytearray(open(os.path.join(corpus, f), "rb").read())
    bit = rng.randrange(len(data) * 8)
    data[bit // 8] ^= 1 << (bit % 8)
    rc, note, body = convert(bytes(data), "flipped")
    if rc != 0:
        outcomes["refused"] += 1
    elif "damaged" in note:
        outcomes["damaged, named"] += 1
    elif body == clean[f]:
        outcomes["silent, same drawing"] += 1
    else:
        outcomes["silent, different drawing"] += 1
for k, v in outcomes.items():
    print("%-28s %d" % (k, v))
