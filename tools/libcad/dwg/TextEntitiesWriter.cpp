// TEXT, ATTRIB and ATTDEF share the text body (mirror of TextEntities.cpp).
#include "EntityWriter.h"

namespace cad::dwg {
namespace {

bool Zero(const cad::Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// The style handle comes first in the handle stream of every text kind.
void WriteStyle(EntityJob& j, const std::string& style) {
    j.w.Hd(5, j.ctx.FindOrStandard(RecordKind::TextStyle, style));
}

// What ATTRIB and ATTDEF add to the text body.
void WriteAttribPart(EntityJob& j, const cad::Attrib& a) {
    BitWriter& r = j.d();
    WriteStyle(j, a.style);
    if (j.v() >= Version::R2010)
        r.WriteRC(0); // class version
    if (j.v() >= Version::R2018)
        r.WriteRC(1); // single-line attribute
    j.w.TV(a.tag);
    r.WriteBS(a.fieldLength);
    r.WriteRC(uint8_t(a.attFlags));
    if (j.v() >= Version::R2007)
        r.WriteB(false); // position not locked
    if (!a.mtext.empty())
        j.result.notes.push_back("multi-line attribute " + a.tag + " as its single line");
}

} // namespace

void WriteTextBody(EntityJob& j, const cad::Entity& e, const cad::Text& t) {
    BitWriter& r = j.d();
    double elev = t.insert.z;
    if (j.v() <= Version::R14) {
        r.WriteBD(elev);
        r.WriteRD2(P2(t.insert));
        r.WriteRD2(P2(t.alignPoint));
        r.WriteBD3(P3(e.extrusion));
        r.WriteBD(e.thickness);
        r.WriteBD(Rad(t.oblique));
        r.WriteBD(Rad(t.rotation));
        r.WriteBD(t.height);
        r.WriteBD(t.widthFactor);
        j.w.TV(t.value);
        r.WriteBS(t.generation);
        r.WriteBS(t.hAlign);
        r.WriteBS(t.vAlign);
        return;
    }
    // Each flag bit leaves out a value at its default.
    bool noAlign = Zero(t.alignPoint);
    uint8_t f = uint8_t((elev == 0 ? 0x01 : 0) | (noAlign ? 0x02 : 0) |
                        (t.oblique == 0 ? 0x04 : 0) | (t.rotation == 0 ? 0x08 : 0) |
                        (t.widthFactor == 1 ? 0x10 : 0) | (t.generation == 0 ? 0x20 : 0) |
                        (t.hAlign == 0 ? 0x40 : 0) | (t.vAlign == 0 ? 0x80 : 0));
    r.WriteRC(f);
    if (!(f & 0x01))
        r.WriteRD(elev);
    r.WriteRD2(P2(t.insert));
    if (!noAlign) {
        r.WriteDD(t.alignPoint.x, t.insert.x);
        r.WriteDD(t.alignPoint.y, t.insert.y);
    }
    r.WriteBE(P3(e.extrusion));
    r.WriteBT(e.thickness);
    if (!(f & 0x04))
        r.WriteRD(Rad(t.oblique));
    if (!(f & 0x08))
        r.WriteRD(Rad(t.rotation));
    r.WriteRD(t.height);
    if (!(f & 0x10))
        r.WriteRD(t.widthFactor);
    j.w.TV(t.value);
    if (!(f & 0x20))
        r.WriteBS(t.generation);
    if (!(f & 0x40))
        r.WriteBS(t.hAlign);
    if (!(f & 0x80))
        r.WriteBS(t.vAlign);
}

bool Encode(EntityJob& j, const cad::Text& t) {
    j.Begin(1);
    WriteTextBody(j, j.e, t);
    WriteStyle(j, t.style);
    j.End();
    return true;
}

void WriteAttrib(EntityJob& j, const cad::Entity& props, const cad::Attrib& a, uint64_t handle,
                 const EntityPlace& at) {
    j.BeginPart(2, handle, props, at);
    WriteTextBody(j, props, a);
    WriteAttribPart(j, a);
    j.End();
}

bool Encode(EntityJob& j, const cad::Attrib& a) {
    WriteAttrib(j, j.e, a, j.e.handle, j.place);
    return true;
}

bool Encode(EntityJob& j, const cad::AttDef& a) {
    j.Begin(3);
    WriteTextBody(j, j.e, a);
    WriteAttribPart(j, a);
    if (j.v() >= Version::R2010)
        j.d().WriteRC(0); // class version
    j.w.TV(a.prompt);
    j.End();
    return true;
}

} // namespace cad::dwg
