# Faces and edges of every modeler body in DXF files, as ezdxf's modeler add-on reads them:
# one line "file handle faces edges" per body, or "file handle ERR reason".
import sys

import ezdxf
from ezdxf.acis import api as acis


def count(body):
    faces, edges = 0, set()
    for lump in body.lumps():
        for shell in lump.shells():
            for face in shell.faces():
                faces += 1
                for loop in face.loops():
                    for coedge in loop.coedges():
                        edges.add(id(coedge.edge))
    return faces, len(edges)


for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        if e.dxftype() not in ("3DSOLID", "REGION", "BODY"):
            continue
        try:
            totals = [count(b) for b in acis.load_dxf(e)]
            print(path, e.dxf.handle, sum(f for f, _ in totals), sum(n for _, n in totals))
        except Exception as ex:
            print(path, e.dxf.handle, "ERR", str(ex).replace("\n", " "))
