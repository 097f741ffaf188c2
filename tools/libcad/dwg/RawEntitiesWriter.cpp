// The kinds the model holds only as their DXF groups (cad::UnknownEntity) and the writer
// knows: TOLERANCE, ARC_DIMENSION, MULTILEADER (MLeaderEntitiesWriter.cpp), REGION / 3DSOLID /
// BODY (ModelerEntitiesWriter.cpp), ACAD_TABLE (with its cells, TableEntityWriter.cpp, else
// as the reference to its block), LIGHT (LightEntities.cpp), MESH (MeshEntities.cpp), the
// underlays (UnderlayEntities.cpp), HELIX (HelixEntities.cpp). Every other kind is reported
// to the caller as not encodable.
#include <string_view>

#include "EntityWriter.h"

namespace cad::dwg {
namespace {

// The groups of one subclass (from its 100 marker to the next), or all when none is named.
struct Groups {
    std::vector<const cad::Tag*> tags;

    Groups(const cad::Tags& all, std::string_view subclass) {
        bool in = subclass.empty();
        for (const auto& t : all) {
            if (t.code == 100) {
                in = subclass.empty() || t.value == subclass;
                continue;
            }
            if (in)
                tags.push_back(&t);
        }
    }
    const cad::Tag* Find(int code) const {
        for (const cad::Tag* t : tags)
            if (t->code == code)
                return t;
        return nullptr;
    }
    double D(int code, double def = 0) const {
        const cad::Tag* t = Find(code);
        return t ? t->AsDouble() : def;
    }
    int I(int code, int def = 0) const { return int(D(code, def)); }
    std::string S(int code) const {
        const cad::Tag* t = Find(code);
        return t ? t->value : "";
    }
    Point3 P(int code, Point3 def = {}) const {
        return {D(code, def.x), D(code + 10, def.y), D(code + 20, def.z)};
    }
};

// The extrusion: a DXF source leaves it among the groups.
Point3 Extrusion(const EntityJob& j, const Groups& g) {
    return g.Find(210) ? g.P(210) : P3(j.e.extrusion);
}

bool EncodeTolerance(EntityJob& j, const cad::UnknownEntity& u) {
    Groups g(u.tags, "");
    j.Begin(46);
    BitWriter& r = j.d();
    if (j.v() <= Version::R14) {
        r.WriteBS(0);
        r.WriteBD(0); // text height and gap at creation: the style's
        r.WriteBD(0);
    }
    r.WriteBD3(g.P(10));
    r.WriteBD3(g.P(11, {1, 0, 0}));
    r.WriteBD3(Extrusion(j, g));
    // Raw groups hold control characters in caret form (^J).
    std::string caret = g.S(1), text;
    for (size_t i = 0; i < caret.size(); ++i) {
        if (caret[i] == '^' && i + 1 < caret.size() && caret[i + 1] >= 0x40 &&
            caret[i + 1] < 0x60) {
            text += char(caret[i + 1] - 0x40);
            ++i;
        } else {
            text += caret[i];
        }
    }
    j.w.TV(text);
    j.w.Hd(5, j.ctx.FindOrStandard(RecordKind::DimStyle, g.S(3)));
    j.End();
    return true;
}

bool EncodeArcDimension(EntityJob& j, const cad::UnknownEntity& u) {
    int type = j.ctx.classType ? j.ctx.classType("ARC_DIMENSION") : 0;
    if (type < 500)
        return j.Fail("ARC_DIMENSION");
    Groups d(u.tags, "AcDbDimension"), a(u.tags, "AcDbArcDimension");
    Version v = j.v();
    j.Begin(type);
    BitWriter& r = j.d();
    if (v >= Version::R2010)
        r.WriteRC(uint8_t(d.I(280, 0)));
    Point3 mid = d.P(11);
    r.WriteBD3(Extrusion(j, d));
    r.WriteRD2(Point2{mid.x, mid.y});
    r.WriteBD(mid.z);
    int flags = d.I(70, 5);
    r.WriteRC(uint8_t(((flags & 128) ? 0 : 1) | ((flags & 32) ? 2 : 0)));
    j.w.TV(d.S(1));
    r.WriteBD(Rad(d.D(53)));
    r.WriteBD(Rad(d.D(51)));
    r.WriteBD(1);
    r.WriteBD(1);
    r.WriteBD(1);
    r.WriteBD(0);
    if (v >= Version::R2000) {
        r.WriteBS(d.I(71, 5));
        r.WriteBS(d.I(72, 1));
        r.WriteBD(d.D(41, 1));
        r.WriteBD(d.D(42, 0));
    }
    if (v >= Version::R2007)
        for (int code = 73; code <= 75; ++code)
            r.WriteB(d.I(code) != 0);
    Point3 ins = d.P(12);
    r.WriteRD2(Point2{ins.x, ins.y});
    r.WriteBD3(d.P(10));
    r.WriteBD3(a.P(13));
    r.WriteBD3(a.P(14));
    r.WriteBD3(a.P(15));
    r.WriteB(a.I(70) != 0);
    r.WriteBD(a.D(40));
    r.WriteBD(a.D(41));
    r.WriteB(a.I(71) != 0);
    r.WriteBD3(a.P(16));
    r.WriteBD3(a.P(17));
    j.w.Hd(5, j.ctx.FindOrStandard(RecordKind::DimStyle, d.S(3)));
    j.w.Hd(5, j.ctx.Find(RecordKind::Block, d.S(2)));
    j.End();
    return true;
}

// A table is drawn by its anonymous block: without the cells (which the model does not
// hold) it goes as the reference to that block.
bool EncodeTableAsInsert(EntityJob& j, const cad::UnknownEntity& u) {
    Groups g(u.tags, "AcDbBlockReference");
    cad::Insert ins;
    ins.blockName = g.S(2);
    Point3 p = g.P(10);
    ins.insert = {p.x, p.y, p.z};
    ins.scale = {g.D(41, 1), g.D(42, 1), g.D(43, 1)};
    ins.rotation = g.D(50);
    if (ins.blockName.empty() || !j.ctx.Find(RecordKind::Block, ins.blockName))
        return j.Fail("ACAD_TABLE (block not written)");
    j.result.convertedTo = "INSERT";
    return Encode(j, ins);
}

} // namespace

bool Encode(EntityJob& j, const cad::UnknownEntity& u) {
    const std::string& k = u.dxfName;
    if (k == "TOLERANCE")
        return EncodeTolerance(j, u);
    if (k == "ARC_DIMENSION")
        return EncodeArcDimension(j, u);
    if (k == "REGION")
        return EncodeModeler(j, u, 37);
    if (k == "3DSOLID")
        return EncodeModeler(j, u, 38);
    if (k == "BODY")
        return EncodeModeler(j, u, 39);
    if (k == "ACAD_TABLE")
        return TableEncodesWithCells(j, u) ? EncodeTable(j, u) : EncodeTableAsInsert(j, u);
    if (k == "MULTILEADER")
        return EncodeMLeader(j, u);
    if (k == "ACAD_PROXY_ENTITY")
        return EncodeProxyEntity(j, u);
    if (k == "LIGHT")
        return EncodeLight(j, u);
    if (k == "MESH")
        return EncodeMesh(j, u);
    if (IsUnderlay(k))
        return EncodeUnderlay(j, u);
    if (k == "HELIX")
        return EncodeHelix(j, u);
    return j.Fail(k.empty() ? "unknown entity" : k);
}

} // namespace cad::dwg
