// The underlays (PDFUNDERLAY, DWFUNDERLAY, DGNUNDERLAY: a page of another document shown in
// the drawing) and their definitions (the document's path and the page or sheet), kept as
// the DXF groups of AcDbUnderlayReference and AcDbUnderlayDefinition. The reference is a
// table of fields, then its clip boundary and, when its flags say so (16), the inverted
// clip.
#include <string_view>

#include "EntityWriter.h"
#include "FieldTable.h"
#include "KindGroups.h"
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

constexpr int kInvertedClip = 16;

// In the order stored; `rank` gives a DXF's order (definition, insertion, scale, rotation,
// normal, flags, contrast, fade).
constexpr Field kReference[] = {
    Ref(340, 5),                          // definition
    Value(Bits::Normal, 210, 0, true, 4), // normal
    Value(Bits::BD3, 10, 0, false, 1),    // insertion
    Value(Bits::Angle, 50, 0, true, 3),   // rotation
    Value(Bits::Scale, 41, 0, true, 2),   // scale
    Value(Bits::RC, 280, 0, false, 5),    // flags: clipped, on, monochrome ...
    Value(Bits::RC, 281, 100, false, 5),  // contrast
    Value(Bits::RC, 282, 0, false, 5),    // fade
};

} // namespace

bool IsUnderlay(std::string_view dxf) {
    return dxf == "PDFUNDERLAY" || dxf == "DWFUNDERLAY" || dxf == "DGNUNDERLAY";
}

bool IsUnderlayDefinition(std::string_view dxf) {
    return dxf == "PDFDEFINITION" || dxf == "DWFDEFINITION" || dxf == "DGNDEFINITION";
}

void ReadUnderlay(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    UnknownEntity u;
    u.dxfName = o.dxfName;
    Tags& t = u.tags;
    t.push_back(Tag(100, "AcDbUnderlayReference"));
    ReadFields(kReference, s, o.handle, t);
    const int flags = int(GroupValues(t).Int(280));
    const uint32_t n = Count(r, uint32_t(r.BL()), 128);
    for (uint32_t i = 0; i < n; ++i) {
        const Point2 p = r.RD2();
        t.push_back(Tag(11, p.x));
        t.push_back(Tag(21, p.y));
    }
    if (flags & kInvertedClip) {
        const uint32_t m = Count(r, uint32_t(r.BS()), 128);
        t.push_back(Tag(170, int(m)));
        for (uint32_t i = 0; i < m; ++i) {
            const Point2 p = r.RD2();
            t.push_back(Tag(12, p.x));
            t.push_back(Tag(22, p.y));
        }
    }
    o.entity.data = std::move(u);
}

bool EncodeUnderlay(EntityJob& j, const cad::UnknownEntity& u) {
    const int type = j.ctx.classType ? j.ctx.classType(u.dxfName) : 0;
    if (type < 500)
        return j.Fail(u.dxfName);
    const GroupValues g(u.tags, "AcDbUnderlayReference");
    auto points = [&g](int code) {
        std::vector<Point2> out;
        while (const Tag* x = g.Find(code, int(out.size())))
            out.push_back({x->AsDouble(), g.Real(code + 10, 0, int(out.size()))});
        return out;
    };
    const std::vector<Point2> clip = points(11), inverted = points(12);
    const bool invert = (g.Int(280) & kInvertedClip) != 0;
    // Inverted-clip points without the flag that stores them would be lost unseen.
    if (!invert && !inverted.empty())
        return j.Fail(u.dxfName + " (inverted clip without its flag)");
    j.Begin(type);
    BitWriter& d = j.d();
    WriteFields(kReference, g, j.ctx, j.w);
    d.WriteBL(int32_t(clip.size()));
    for (const Point2& p : clip)
        d.WriteRD2(p);
    if (invert) {
        d.WriteBS(int(inverted.size()));
        for (const Point2& p : inverted)
            d.WriteRD2(p);
    }
    j.End();
    return true;
}

void ReadUnderlayDefinition(Streams& s, DwgObject& o) {
    o.kind = DwgObject::Kind::OtherObject;
    std::string file = s.TV();
    o.tags = {Tag(100, "AcDbUnderlayDefinition"), Tag(1, std::move(file)), Tag(2, s.TV())};
    o.decoded = true;
}

void WriteUnderlayDefinition(ObjectWriter& w, const Tags& tags) {
    const GroupValues g(tags, "AcDbUnderlayDefinition");
    w.TV(g.Str(1));
    w.TV(g.Str(2));
}

} // namespace cad::dwg
