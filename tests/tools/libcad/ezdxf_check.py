"""Independent check of DXF files with ezdxf: load, audit, entity counts, extents.

usage: ezdxf_check.py FILE...
Prints for every file:
  FILE <path> ok=1 version=<v> errors=<n> fixes=<n> ext=<x0>,<y0>,<z0>,<x1>,<y1>,<z1>|none
  COUNT <path> <TYPE> <n>         (model space entities per type)
  MSG <path> <E|F> <code> <text>  (audit errors and fixes)
or, when ezdxf cannot read it:
  FILE <path> ok=0 reason=<text>
"""
import sys
import multiprocessing
from collections import Counter


def check(path):
    import ezdxf
    from ezdxf import bbox
    ezdxf.options.use_matplotlib = False  # deterministic text extents
    out = []
    try:
        doc = ezdxf.readfile(path)
        aud = doc.audit()
        msp = doc.modelspace()
        counts = Counter(e.dxftype() for e in msp)
        ext = bbox.extents(msp, fast=True)
    except Exception as ex:  # any failure to read is a finding
        reason = (type(ex).__name__ + ": " + str(ex)).replace("\n", " ")
        return [f"FILE {path} ok=0 reason={reason}"]
    e = "none"
    if ext.has_data:
        e = ",".join(repr(float(v)) for v in (*ext.extmin, *ext.extmax))
    out.append(f"FILE {path} ok=1 version={doc.dxfversion} errors={len(aud.errors)} "
               f"fixes={len(aud.fixes)} ext={e}")
    for t, n in sorted(counts.items()):
        out.append(f"COUNT {path} {t} {n}")
    for kind, entries in (("E", aud.errors), ("F", aud.fixes)):
        for m in entries:
            text = str(m.message).replace("\n", " ")
            out.append(f"MSG {path} {kind} {m.code} {text}")
    return out


if __name__ == "__main__":
    files = sys.argv[1:]
    with multiprocessing.Pool(min(4, max(1, multiprocessing.cpu_count()))) as pool:
        for lines in pool.map(check, files, chunksize=1):
            for line in lines:
                print(line)
    sys.stdout.flush()
