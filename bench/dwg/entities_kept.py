"""Entities kept by DWG -> DXF 2018 through OdCopyEx, per corpus drawing, against the
independent reader (dwg2dxf) and against the DXF the writing program saved of the same
drawing (its twin), kind by kind.

usage: entities_kept.py <OdCopyEx.exe> <corpus dir> <dwg2dxf>

An entity counts when it is a kind of its own in the file (VERTEX, SEQEND, ATTRIB, BLOCK
and ENDBLK are parts of others), in model space, paper space or a block. Per kind the
kept figure is min(ours, theirs): a kind we hold more of does not make up for another.
"""
import collections
import os
import subprocess
import sys
import tempfile

PARTS = {"VERTEX", "SEQEND", "ATTRIB", "BLOCK", "ENDBLK"}


def kinds(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    counts, section = collections.Counter(), None
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].strip()
        if code != "0":
            if code == "2" and lines[i - 1].strip() == "SECTION":
                section = value
            continue
        if value in ("SECTION", "ENDSEC"):
            continue
        if section in ("ENTITIES", "BLOCKS") and value not in PARTS:
            counts[value] += 1
    return counts


def kept(ours, theirs):
    n = sum(min(ours[k], v) for k, v in theirs.items())
    total = sum(theirs.values())
    missing = {k: v - ours[k] for k, v in theirs.items() if ours[k] < v}
    share = f"{n}/{total} = {100.0 * n / total:.1f} %" if total else "-"
    return share, missing


def main():
    odcopy, corpus, dwg2dxf = sys.argv[1:4]
    dwgs = sorted(f for f in os.listdir(os.path.join(corpus, "dwg")) if f.endswith(".dwg"))
    print("| file | vs dwg2dxf | vs DXF twin | missing against dwg2dxf / the twin |")
    print("|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for name in dwgs:
            if name.startswith("pre13"):
                continue
            src = os.path.join(corpus, "dwg", name)
            ours_path = os.path.join(tmp, "ours.dxf")
            ref_path = os.path.join(tmp, "ref.dxf")
            subprocess.run([odcopy, src, ours_path, "ACAD2018", "DXF"], capture_output=True)
            subprocess.run([dwg2dxf, "-y", "-o", ref_path, src], capture_output=True)
            if not os.path.exists(ours_path):
                print(f"| {name} | not written | | |")
                continue
            ours = kinds(ours_path)
            ref = kinds(ref_path) if os.path.exists(ref_path) else collections.Counter()
            twin_path = os.path.join(corpus, "dxf", name[:-4] + ".dxf")
            twin, twin_missing = kept(ours, kinds(twin_path)) if os.path.exists(twin_path) else ("-", {})
            share, missing = kept(ours, ref)

            def listed(m):
                return ", ".join(f"{k} x{v}" for k, v in sorted(m.items())) or "none"

            lost = listed(missing) + (" / " + listed(twin_missing) if twin != "-" else "")
            print(f"| {name} | {share} | {twin} | {lost} |")
            for p in (ours_path, ref_path):
                if os.path.exists(p):
                    os.remove(p)


if __name__ == "__main__":
    main()
