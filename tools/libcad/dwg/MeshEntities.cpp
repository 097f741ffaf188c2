// MESH: a subdivision mesh, kept as the DXF groups of AcDbSubDMesh. The file stores what a
// DXF lists, count before each list: version, blend crease, the subdivided vertices, the
// vertices, the face list (each face its vertex count, then its vertex indices), the edges
// (vertex index pairs) and one crease value per edge, then two flags no DXF shows. A DXF
// ends the groups with the count of sub-entities whose properties are overridden, which
// the file has no place for: a mesh with overrides is not written, and named.
#include "EntityWriter.h"
#include "GroupCursor.h"
#include "GroupValues.h"
#include "KindGroups.h"
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

// One list: its count group, the group of its items, how many values an item holds
// (a point counts one), and the group that follows the list in a DXF.
struct List {
    int countCode;
    int itemCode;
    int perItem;
    int next;
};
constexpr List kLists[] = {
    {91, 10, 1, 92},  // subdivided vertices
    {92, 10, 1, 93},  // vertices
    {93, 90, 1, 94},  // face list
    {94, 90, 2, 95},  // edges
    {95, 140, 1, 90}, // creases
};

void ReadItem(BitReader& r, Tags& t, int code) {
    if (code == 10)
        PushPoint(t, 10, r.BD3());
    else if (code == 140)
        t.push_back(Tag(140, r.BD()));
    else
        t.push_back(Tag(code, int(r.BL())));
}

void WriteItem(BitWriter& d, GroupCursor& c, int code) {
    if (code == 10)
        d.WriteBD3(c.P(10));
    else if (code == 140)
        d.WriteBD(c.D(140));
    else
        d.WriteBL(c.I(code));
}

} // namespace

void ReadMesh(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    UnknownEntity u;
    u.dxfName = "MESH";
    Tags& t = u.tags;
    t.push_back(Tag(100, "AcDbSubDMesh"));
    t.push_back(Tag(71, int(r.BS())));
    t.push_back(Tag(72, int(r.B())));
    for (const List& l : kLists) {
        const uint32_t n = Count(r, uint32_t(r.BL()), l.itemCode == 10 ? 6 : 2);
        t.push_back(Tag(l.countCode, int(n)));
        for (uint32_t i = 0; i < n * uint32_t(l.perItem); ++i)
            ReadItem(r, t, l.itemCode);
    }
    r.B();
    r.B();
    t.push_back(Tag(90, 0)); // no property overrides
    o.entity.data = std::move(u);
}

bool EncodeMesh(EntityJob& j, const cad::UnknownEntity& u) {
    const int type = j.ctx.classType ? j.ctx.classType("MESH") : 0;
    if (type < 500)
        return j.Fail("MESH");
    GroupValues g(u.tags, "AcDbSubDMesh");
    GroupCursor c(g.begin(), g.end());
    j.Begin(type);
    BitWriter& d = j.d();
    d.WriteBS(c.I(71, 2));
    d.WriteB(c.B(72));
    for (const List& l : kLists) {
        const int n = c.I(l.countCode);
        const uint32_t items = c.Count(l.itemCode, l.next);
        // A list whose count does not match its groups is not guessed at.
        if (n < 0 || items != uint32_t(n) * uint32_t(l.perItem))
            return j.Fail("MESH (lists out of order)");
        d.WriteBL(n);
        for (uint32_t i = 0; i < items; ++i)
            WriteItem(d, c, l.itemCode);
    }
    if (c.I(90) != 0)
        return j.Fail("MESH (property overrides)");
    if (!c.Done())
        return j.Fail("MESH (groups out of order)");
    d.WriteB(false);
    d.WriteB(false);
    j.End();
    return true;
}

} // namespace cad::dwg
