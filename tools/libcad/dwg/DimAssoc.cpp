// DIMASSOC: the dimension, which of its points are attached (90, a bit each of four), the
// space flag and the rotated type; then per attached point an object snap reference: class
// name, snap type, the objects snapped to, the subentity type and marker, the geometry
// parameter and the snap point. Xref paths and a reference's last point (an intersection
// snap) appear in no file of the corpus: an object holding them is not decoded.
#include "DimAssoc.h"

#include "KindGroups.h"
#include "ObjectWriter.h"
#include "StyleObjects.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

constexpr int kPoints = 4;

} // namespace

void ReadDimAssoc(Streams& s, DwgObject& o, Version) {
    BitReader& r = s.dat;
    Tags& t = o.tags;
    t = {Tag(100, "AcDbDimAssoc")};
    const int attached = r.BL();
    PushHandle(t, 330, s.Hd().Resolve(o.handle), true);
    t.push_back(Tag(90, attached));
    t.push_back(Tag(70, int(r.B())));
    t.push_back(Tag(71, int(r.RC())));
    for (int i = 0; i < kPoints; ++i) {
        if (!(attached & (1 << i)))
            continue;
        t.push_back(Tag(1, s.TV()));
        t.push_back(Tag(72, int(r.RC())));
        const uint32_t objects = Count(s.hdl(), uint32_t(r.BL()), 8);
        for (uint32_t k = 0; k < objects; ++k)
            PushHandle(t, 331, s.Hd().Resolve(o.handle), true);
        t.push_back(Tag(73, int(r.BL())));
        t.push_back(Tag(91, int(r.BL())));
        if (r.BL() != 0)
            throw DwgError("a dimension attached through xrefs is not decoded");
        t.push_back(Tag(40, r.BD()));
        PushPoint(t, 10, r.BD3());
        const bool lastPoint = r.B();
        t.push_back(Tag(75, int(lastPoint)));
        if (lastPoint)
            throw DwgError("an intersection snap of a dimension is not decoded");
    }
    o.kind = DwgObject::Kind::OtherObject;
    o.decoded = true;
}

bool CanWriteDimAssoc(const Object& o) {
    const Tags own = OwnGroups(o.tags, "AcDbDimAssoc");
    int refs = 0, attached = -1;
    for (const Tag& t : own) {
        if (t.code == 90)
            attached = int(t.AsInt());
        refs += t.code == 1;
        if (t.code == 301 || t.code == 302 || t.code == 332 || (t.code == 75 && t.AsInt() != 0))
            return false;
    }
    int bits = 0;
    for (int i = 0; i < kPoints; ++i)
        bits += attached >= 0 && (attached & (1 << i)) ? 1 : 0;
    return attached >= 0 && bits == refs;
}

void WriteDimAssoc(ObjectWriter& w, const EncodeContext& ctx, const Object& o) {
    const Tags own = OwnGroups(o.tags, "AcDbDimAssoc");
    BitWriter& d = w.dat();
    auto written = [&](const Tag& t) {
        const uint64_t h = ParseHandle(t.value);
        return ctx.Written(h) ? h : 0;
    };
    // The groups before the first reference, then each reference from its class name on.
    size_t at = 0;
    int attached = 0, space = 0, rotated = 0;
    uint64_t dimension = 0;
    for (; at < own.size() && own[at].code != 1; ++at) {
        const Tag& t = own[at];
        if (t.code == 330)
            dimension = written(t);
        else if (t.code == 90)
            attached = int(t.AsInt());
        else if (t.code == 70)
            space = int(t.AsInt());
        else if (t.code == 71)
            rotated = int(t.AsInt());
    }
    d.WriteBL(attached);
    d.WriteB(space != 0);
    d.WriteRC(uint8_t(rotated));
    w.Hd(4, dimension);
    while (at < own.size()) {
        const size_t end = [&] {
            size_t e = at + 1;
            while (e < own.size() && own[e].code != 1)
                ++e;
            return e;
        }();
        std::vector<uint64_t> objects;
        int snap = 0, subent = 0, marker = 0, hasLast = 0;
        double param = 0;
        Point3 point;
        for (size_t k = at + 1; k < end; ++k) {
            const Tag& t = own[k];
            switch (t.code) {
            case 72:
                snap = int(t.AsInt());
                break;
            case 331:
                objects.push_back(written(t));
                break;
            case 73:
                subent = int(t.AsInt());
                break;
            case 91:
                marker = int(t.AsInt());
                break;
            case 40:
                param = t.AsDouble();
                break;
            case 10:
                point.x = t.AsDouble();
                break;
            case 20:
                point.y = t.AsDouble();
                break;
            case 30:
                point.z = t.AsDouble();
                break;
            case 75:
                hasLast = int(t.AsInt());
                break;
            default:
                break;
            }
        }
        w.TV(own[at].value);
        d.WriteRC(uint8_t(snap));
        d.WriteBL(int32_t(objects.size()));
        for (uint64_t h : objects)
            w.Hd(4, h);
        d.WriteBL(subent);
        d.WriteBL(marker);
        d.WriteBL(0); // xref paths
        d.WriteBD(param);
        d.WriteBD3(point);
        d.WriteB(hasLast != 0);
        at = end;
    }
}

} // namespace cad::dwg
