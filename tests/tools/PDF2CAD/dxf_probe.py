"""Reads a DXF with ezdxf and prints what the PDF2CAD tests compare, one item a line:
AUDIT <errors> | EXTENTS <x0 y0 x1 y1> | LAYER <name> <on|off> | LTYPE <name> <dash lengths...> |
ENTITY <type> <layer> <rgb> <lineweight> <linetype> <numbers...> [| text]
Run with the system interpreter that has ezdxf (/usr/bin/python3)."""
import sys

import ezdxf
import ezdxf.entities.boundary_paths


def rgb(e):
    return e.dxf.true_color if e.dxf.hasattr("true_color") else -1


def numbers(e):
    t = e.dxftype()
    if t == "LINE":
        return [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y]
    if t == "CIRCLE":
        return [e.dxf.center.x, e.dxf.center.y, e.dxf.radius]
    if t == "ARC":
        return [e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
    if t == "TEXT":
        return [e.dxf.insert.x, e.dxf.insert.y, e.dxf.height, e.dxf.get("rotation", 0.0)]
    if t == "LWPOLYLINE":
        pts = [c for p in e.get_points("xy") for c in p]
        return [1 if e.closed else 0] + pts
    if t == "SPLINE":
        return [e.dxf.degree] + [c for p in e.control_points for c in (p[0], p[1])]
    if t == "HATCH":
        arcs = [v for p in e.paths for edge in getattr(p, "edges", []) if edge.type == ezdxf.entities.boundary_paths.EdgeType.ARC
                for v in (edge.center[0], edge.center[1], edge.radius)]
        return [len(e.paths)] + arcs
    return []


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    print("AUDIT", len(auditor.errors))
    if "$EXTMIN" in doc.header and "$EXTMAX" in doc.header:
        low, high = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
        print("EXTENTS %.6f %.6f %.6f %.6f" % (low[0], low[1], high[0], high[1]))
    for layer in doc.layers:
        print("LAYER", layer.dxf.name.replace(" ", "_"), "on" if layer.is_on() else "off")
    for lt in doc.linetypes:
        lengths = [t.value for t in lt.pattern_tags.tags if t.code == 49] if lt.pattern_tags.tags else []
        print("LTYPE", lt.dxf.name, " ".join("%.4f" % v for v in lengths))
    for e in doc.modelspace():
        fields = ["ENTITY", e.dxftype(), e.dxf.layer.replace(" ", "_"), str(rgb(e)), str(e.dxf.get("lineweight", -1)),
                  e.dxf.get("linetype", "BYLAYER")]
        fields += ["%.6f" % v for v in numbers(e)]
        line = " ".join(fields)
        if e.dxftype() == "TEXT":
            line += " | " + e.dxf.text
        print(line)


main()
