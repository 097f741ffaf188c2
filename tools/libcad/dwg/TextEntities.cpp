// TEXT, ATTRIB and ATTDEF share the text body.
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

Vec3 V(const Point3& p) {
    return Vec3{p.x, p.y, p.z};
}

void ReadTextBody(Streams& s, Entity& e, Text& t, Version v) {
    BitReader& r = s.dat;
    if (v <= Version::R14) {
        double elev = r.BD();
        Point2 ins = r.RD2(), al = r.RD2();
        e.extrusion = V(r.BD3());
        e.thickness = r.BD();
        t.oblique = Deg(r.BD());
        t.rotation = Deg(r.BD());
        t.height = r.BD();
        t.widthFactor = r.BD();
        t.value = s.TV();
        t.generation = r.BS();
        t.hAlign = r.BS();
        t.vAlign = r.BS();
        t.insert = Vec3{ins.x, ins.y, elev};
        t.alignPoint = Vec3{al.x, al.y, elev};
        return;
    }
    uint8_t f = r.RC();
    double elev = (f & 0x01) ? 0.0 : r.RD();
    Point2 ins = r.RD2();
    Point2 al = ins;
    if (!(f & 0x02)) {
        al.x = r.DD(ins.x);
        al.y = r.DD(ins.y);
    }
    e.extrusion = V(r.BE());
    e.thickness = r.BT();
    t.oblique = (f & 0x04) ? 0.0 : Deg(r.RD());
    t.rotation = (f & 0x08) ? 0.0 : Deg(r.RD());
    t.height = r.RD();
    t.widthFactor = (f & 0x10) ? 1.0 : r.RD();
    t.value = s.TV();
    t.generation = (f & 0x20) ? 0 : r.BS();
    t.hAlign = (f & 0x40) ? 0 : r.BS();
    t.vAlign = (f & 0x80) ? 0 : r.BS();
    t.insert = Vec3{ins.x, ins.y, elev};
    t.alignPoint = (f & 0x02) ? Vec3{} : Vec3{al.x, al.y, elev};
}

} // namespace

void ReadTextLike(Streams& s, DwgObject& o, Version v) {
    Entity& e = o.entity;
    BitReader& r = s.dat;
    if (o.type == 1) {
        Text t;
        ReadTextBody(s, e, t, v);
        e.data = t;
        o.styleH = s.Hd().Resolve(o.handle);
        return;
    }
    Attrib a;
    ReadTextBody(s, e, a, v);
    // The style handle comes first in the handle stream, whatever follows.
    o.styleH = s.Hd().Resolve(o.handle);
    if (v >= Version::R2010)
        r.RC();
    int attType = 1;
    if (v >= Version::R2018)
        attType = r.RC();
    if (attType == 1) {
        a.tag = s.TV();
        a.fieldLength = r.BS();
        a.attFlags = r.RC();
        if (v >= Version::R2007)
            r.B();
    } else {
        // Multi-line attribute: the embedded MTEXT is not decoded; the text
        // read above stands for it.
        e.extra.push_back(Tag(101, "Embedded Object"));
    }
    if (o.type == 2) {
        e.data = a;
        return;
    }
    AttDef d;
    static_cast<Attrib&>(d) = a;
    if (attType == 1) {
        if (v >= Version::R2010)
            r.RC();
        d.prompt = s.TV();
    }
    e.data = d;
}

} // namespace cad::dwg
