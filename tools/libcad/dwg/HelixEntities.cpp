// HELIX: a spiral kept as the DXF groups of the spline it is built on (AcDbSpline) and of
// its own (AcDbHelix). The file stores the spline as a SPLINE stores it, then the helix's
// fields.
#include "../src/Explosions.h"
#include "EntityWriter.h"
#include "FieldTable.h"
#include "KindGroups.h"
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

constexpr Field kHelix[] = {
    Value(Bits::BL, 90, 31), // release the helix dates from
    Value(Bits::BL, 91, 8),  // its maintenance release
    Value(Bits::BD3, 10),    // axis base point
    Value(Bits::BD3, 11),    // start point
    Value(Bits::BD3, 12),    // axis vector
    Value(Bits::BD, 40, 1),  // radius
    Value(Bits::BD, 41, 3),  // turns
    Value(Bits::BD, 42, 1),  // turn height
    Value(Bits::B, 290),     // handedness: 0 left, 1 right
    Value(Bits::RC, 280, 1), // what stays when it changes: turn height, turns, height
};

// The groups of AcDbSpline, in the order a DXF lists them.
void PushSpline(Tags& t, const cad::Spline& s) {
    t.push_back(Tag(100, "AcDbSpline"));
    t.push_back(Tag(70, s.flags));
    t.push_back(Tag(71, s.degree));
    t.push_back(Tag(72, int(s.knots.size())));
    t.push_back(Tag(73, int(s.controlPoints.size())));
    t.push_back(Tag(74, int(s.fitPoints.size())));
    t.push_back(Tag(42, s.knotTolerance));
    t.push_back(Tag(43, s.controlTolerance));
    if (!s.fitPoints.empty()) {
        t.push_back(Tag(44, s.fitTolerance));
        PushPoint(t, 12, P3(s.startTangent));
        PushPoint(t, 13, P3(s.endTangent));
    }
    for (double k : s.knots)
        t.push_back(Tag(40, k));
    if (s.weights.size() == s.controlPoints.size())
        for (double w : s.weights)
            t.push_back(Tag(41, w));
    for (const auto& p : s.controlPoints)
        PushPoint(t, 10, P3(p));
    for (const auto& p : s.fitPoints)
        PushPoint(t, 11, P3(p));
}

} // namespace

void ReadHelix(Streams& s, DwgObject& o, Version v) {
    UnknownEntity u;
    u.dxfName = "HELIX";
    PushSpline(u.tags, ReadSplineBody(s, v));
    u.tags.push_back(Tag(100, "AcDbHelix"));
    ReadFields(kHelix, s, o.handle, u.tags);
    o.entity.data = std::move(u);
}

bool EncodeHelix(EntityJob& j, const cad::UnknownEntity& u) {
    const int type = j.ctx.classType ? j.ctx.classType("HELIX") : 0;
    if (type < 500)
        return j.Fail("HELIX");
    const cad::Spline spline = cad::SplineOfGroups(u.tags);
    if (spline.controlPoints.size() < 2 && spline.fitPoints.size() < 2)
        return j.Fail("HELIX (no spline)");
    j.Begin(type);
    WriteSplineBody(j, spline);
    WriteFields(kHelix, GroupValues(u.tags, "AcDbHelix"), j.ctx, j.w);
    j.End();
    return true;
}

} // namespace cad::dwg
