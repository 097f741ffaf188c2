// SHAPE: one shape of a shape file, stored by its number. The name a DXF file
// gives (group 2) lives in the shape file, which is not read, so it stays out
// as it does for drawings before R13.
#include "KindGroups.h"
#include "ObjectReader.h"

namespace cad::dwg {

void ReadShape(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    UnknownEntity u;
    u.dxfName = "SHAPE";
    Point3 insert = r.BD3();
    double scale = r.BD(), rotation = r.BD(), width = r.BD(), oblique = r.BD();
    double thickness = r.BD();
    r.BS(); // the shape's number
    Point3 extrusion = r.BD3();
    o.styleH = s.Hd().Resolve(o.handle);
    Tags& t = u.tags;
    t.push_back(Tag(100, "AcDbShape"));
    if (thickness != 0)
        t.push_back(Tag(39, thickness));
    PushPoint(t, 10, insert);
    t.push_back(Tag(40, scale));
    if (rotation != 0)
        t.push_back(Tag(50, Deg(rotation)));
    if (width != 1)
        t.push_back(Tag(41, width));
    if (oblique != 0)
        t.push_back(Tag(51, Deg(oblique)));
    if (!(extrusion.x == 0 && extrusion.y == 0 && extrusion.z == 1))
        PushPoint(t, 210, extrusion);
    o.entity.data = std::move(u);
}

} // namespace cad::dwg
