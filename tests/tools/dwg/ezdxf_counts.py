"""Prints 'KIND COUNT' lines for the entities of model and paper spaces of a
DXF file as ezdxf reads it, then 'AUDIT-ERRORS n' and 'AUDIT-FIXES n' (what
ezdxf had to repair). Exit 2 when unreadable."""
import collections
import sys

import ezdxf

try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as exc:  # any failure to read is the finding
    print("UNREADABLE", exc)
    sys.exit(2)
auditor = doc.audit()
counts = collections.Counter(e.dxftype() for e in doc.modelspace())
counts.update(e.dxftype() for e in doc.layouts.active_layout())
for kind, n in sorted(counts.items()):
    print(kind, n)
print("AUDIT-ERRORS", len(auditor.errors))
print("AUDIT-FIXES", len(auditor.fixes))
