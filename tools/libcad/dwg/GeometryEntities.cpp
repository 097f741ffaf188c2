// Geometry of the drawing entities (everything but the TEXT family).
#include <cmath>
#include <cstdio>

#include "KindGroups.h"
#include "TableCells.h"
#include "cad/proxy/ProxyEntity.h"
#include "ObjectReader.h"
#include "SplineFit.h"
#include "TextCodec.h"
#include "acis/AcisFile.h"
#include "acis/ModelerData.h"
#include "cad/Handle.h"
#include "cad/MTextBreaks.h"

namespace cad::dwg {
namespace {

Vec3 V(const Point3& p) {
    return Vec3{p.x, p.y, p.z};
}
Vec3 V2(const Point2& p, double z = 0) {
    return Vec3{p.x, p.y, z};
}

std::vector<uint64_t> OwnedHandles(Streams& s, DwgObject& o, uint32_t n) {
    std::vector<uint64_t> out;
    if (uint64_t(n) * 8 > s.hdl().bitsLeft())
        throw DwgError("owned-object count larger than the object");
    for (uint32_t i = 0; i < n; ++i)
        out.push_back(s.Hd().Resolve(o.handle));
    return out;
}

// The placement INSERT and ACAD_TABLE share; returns whether ATTRIBs
// follow, with their count from R2004.
bool ReadPlacement(Streams& s, DwgObject& o, Version v, Insert& ins, uint32_t& owned) {
    BitReader& r = s.dat;
    ins.insert = V(r.BD3());
    if (v <= Version::R14) {
        ins.scale = Vec3{r.BD(), r.BD(), r.BD()};
    } else {
        switch (r.BB()) {
        case 3:
            ins.scale = Vec3{1, 1, 1};
            break;
        case 1: {
            double y = r.DD(1.0);
            double z = r.DD(1.0);
            ins.scale = Vec3{1, y, z};
            break;
        }
        case 2: {
            double x = r.RD();
            ins.scale = Vec3{x, x, x};
            break;
        }
        default: {
            double x = r.RD();
            double y = r.DD(x);
            double z = r.DD(x);
            ins.scale = Vec3{x, y, z};
        }
        }
    }
    ins.rotation = Deg(r.BD());
    o.entity.extrusion = V(r.BD3());
    bool hasAttribs = r.B();
    owned = 0;
    if (v >= Version::R2004 && hasAttribs)
        owned = uint32_t(r.BL());
    return hasAttribs;
}

void ReadInsert(Streams& s, DwgObject& o, Version v, bool minsert) {
    BitReader& r = s.dat;
    Insert ins;
    uint32_t owned = 0;
    bool hasAttribs = ReadPlacement(s, o, v, ins, owned);
    if (minsert) {
        ins.columns = r.BS();
        ins.rows = r.BS();
        ins.columnSpacing = r.BD();
        ins.rowSpacing = r.BD();
    }
    o.blockH = s.Hd().Resolve(o.handle);
    if (hasAttribs) {
        if (v >= Version::R2004) {
            o.owned = OwnedHandles(s, o, owned);
        } else {
            o.firstH = s.Hd().Resolve(o.handle);
            o.lastH = s.Hd().Resolve(o.handle);
        }
        o.seqendH = s.Hd().Resolve(o.handle);
    }
    o.entity.data = ins;
}

void ReadVertex(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Vertex& x = o.vertex;
    o.isVertex = true;
    x.handle = o.handle;
    if (o.type == 14) {
        x.flags = 128;
        for (int i = 0; i < 4; ++i)
            x.faceIndices[size_t(i)] = r.BS();
        return;
    }
    x.flags = r.RC();
    x.position = V(r.BD3());
    if (o.type != 10)
        return;
    double sw = r.BD();
    if (sw < 0) {
        x.startWidth = x.endWidth = -sw;
    } else {
        x.startWidth = sw;
        x.endWidth = r.BD();
    }
    x.bulge = r.BD();
    if (v >= Version::R2010)
        r.BL();
    x.tangent = Deg(r.BD());
}

void ReadPolylineOwned(Streams& s, DwgObject& o, Version v, uint32_t owned) {
    if (v >= Version::R2004) {
        o.owned = OwnedHandles(s, o, owned);
    } else {
        o.firstH = s.Hd().Resolve(o.handle);
        o.lastH = s.Hd().Resolve(o.handle);
    }
    o.seqendH = s.Hd().Resolve(o.handle);
}

void ReadPolyline(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Polyline p;
    uint32_t owned = 0;
    switch (o.type) {
    case 15:
        p.flags = r.BS();
        p.curveType = r.BS();
        p.startWidth = r.BD();
        p.endWidth = r.BD();
        o.entity.thickness = r.BT();
        p.elevation = r.BD();
        o.entity.extrusion = V(r.BE());
        break;
    case 16: {
        int spline = r.RC();
        int closed = r.RC();
        p.flags = 8 | ((closed & 1) ? 1 : 0) | ((spline & 3) ? 4 : 0);
        p.curveType = (spline & 1) ? 5 : (spline & 2) ? 6 : 0;
        break;
    }
    case 29:
        p.flags = 64;
        p.meshM = r.BS();
        p.meshN = r.BS();
        break;
    default: // 30: polygon mesh
        p.flags = r.BS() | 16;
        p.curveType = r.BS();
        p.meshM = r.BS();
        p.meshN = r.BS();
        p.smoothM = r.BS();
        p.smoothN = r.BS();
    }
    if (v >= Version::R2004)
        owned = uint32_t(r.BL());
    ReadPolylineOwned(s, o, v, owned);
    o.entity.data = p;
}

// What the dimension kinds share, and the few stored values the model's
// Dimension has no field for (ARC_DIMENSION writes them as its groups).
struct DimensionCommon {
    Dimension d;
    int flags1 = 0;
    int version = 0;   // 280, R2010+
    bool flip[3] = {}; // 73, 74, 75, R2007+
    double elevation = 0;
};

DimensionCommon ReadDimensionCommon(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    DimensionCommon c;
    Dimension& d = c.d;
    if (v >= Version::R2010)
        c.version = r.RC();
    o.entity.extrusion = V(r.BD3());
    Point2 mid = r.RD2();
    c.elevation = r.BD();
    d.textMid = V2(mid, c.elevation);
    c.flags1 = r.RC();
    d.text = s.TV();
    d.textRotation = Deg(r.BD());
    d.horizontalDir = Deg(r.BD());
    r.BD();
    r.BD();
    r.BD(); // insertion scale of the block
    r.BD(); // insertion rotation
    if (v >= Version::R2000) {
        d.attachment = r.BS();
        d.lineSpacingStyle = r.BS();
        d.lineSpacingFactor = r.BD();
        d.measurement = r.BD();
        d.hasMeasurement = true;
    }
    if (v >= Version::R2007) {
        for (bool& f : c.flip)
            f = r.B();
    }
    d.insert = V2(r.RD2(), c.elevation);
    return c;
}

// Group 70 of the dimension: its kind plus the stored flags.
int DimensionType(int kind, int flags1) {
    if (!(flags1 & 1))
        kind |= 128;
    if (flags1 & 2)
        kind |= 32;
    return kind;
}

void ReadDimensionHandles(Streams& s, DwgObject& o) {
    o.dimstyleH = s.Hd().Resolve(o.handle);
    o.blockH = s.Hd().Resolve(o.handle);
}

void ReadDimension(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    DimensionCommon c = ReadDimensionCommon(s, o, v);
    Dimension& d = c.d;
    double elev = c.elevation;
    int kind = 0;
    switch (o.type) {
    case 20: { // ordinate
        kind = 6;
        d.defPoint = V(r.BD3());
        d.defPoint2 = V(r.BD3());
        d.defPoint3 = V(r.BD3());
        if (r.RC() & 1)
            kind |= 64;
        break;
    }
    case 21: // linear
        kind = 0;
        d.defPoint2 = V(r.BD3());
        d.defPoint3 = V(r.BD3());
        d.defPoint = V(r.BD3());
        d.oblique = Deg(r.BD());
        d.angle = Deg(r.BD());
        break;
    case 22: // aligned
        kind = 1;
        d.defPoint2 = V(r.BD3());
        d.defPoint3 = V(r.BD3());
        d.defPoint = V(r.BD3());
        d.oblique = Deg(r.BD());
        break;
    case 23: // angular 3 points
        kind = 5;
        d.defPoint = V(r.BD3());
        d.defPoint2 = V(r.BD3());
        d.defPoint3 = V(r.BD3());
        d.defPoint4 = V(r.BD3());
        break;
    case 24: // angular 2 lines
        kind = 2;
        d.defPoint5 = V2(r.RD2(), elev);
        d.defPoint2 = V(r.BD3());
        d.defPoint3 = V(r.BD3());
        d.defPoint4 = V(r.BD3());
        d.defPoint = V(r.BD3());
        break;
    case 25: // radius
        kind = 4;
        d.defPoint = V(r.BD3());
        d.defPoint4 = V(r.BD3());
        d.leaderLength = r.BD();
        break;
    default: // 26 diameter
        kind = 3;
        d.defPoint4 = V(r.BD3());
        d.defPoint = V(r.BD3());
        d.leaderLength = r.BD();
    }
    d.dimType = DimensionType(kind, c.flags1);
    ReadDimensionHandles(s, o);
    o.entity.data = d;
}

void PushPoint(Tags& t, int code, const Vec3& p) {
    t.push_back(Tag(code, p.x));
    t.push_back(Tag(code + 10, p.y));
    t.push_back(Tag(code + 20, p.z));
}

// ARC_DIMENSION has no kind of its own in the model: it goes as its DXF
// groups, 2 and 3 (block and style names) filled in by the assembler.
void ReadArcDimension(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    DimensionCommon c = ReadDimensionCommon(s, o, v);
    const Dimension& d = c.d;
    Vec3 arcPoint = V(r.BD3());
    Vec3 ext1 = V(r.BD3()), ext2 = V(r.BD3()), center = V(r.BD3());
    bool partial = r.B();
    double start = r.BD(), end = r.BD();
    bool leader = r.B();
    Vec3 leader1 = V(r.BD3()), leader2 = V(r.BD3());
    ReadDimensionHandles(s, o);
    UnknownEntity u;
    u.dxfName = "ARC_DIMENSION";
    Tags& t = u.tags;
    t.push_back(Tag(100, "AcDbDimension"));
    if (v >= Version::R2010)
        t.push_back(Tag(280, c.version));
    t.push_back(Tag(2, ""));
    PushPoint(t, 10, arcPoint);
    PushPoint(t, 11, d.textMid);
    t.push_back(Tag(70, DimensionType(5, c.flags1)));
    if (!d.text.empty())
        t.push_back(Tag(1, d.text));
    t.push_back(Tag(71, d.attachment));
    if (d.lineSpacingStyle != 1)
        t.push_back(Tag(72, d.lineSpacingStyle));
    if (d.lineSpacingFactor != 1)
        t.push_back(Tag(41, d.lineSpacingFactor));
    t.push_back(Tag(42, d.measurement));
    if (v >= Version::R2007)
        for (int i = 0; i < 3; ++i)
            t.push_back(Tag(73 + i, int(c.flip[i])));
    if (d.textRotation != 0)
        t.push_back(Tag(53, d.textRotation));
    if (d.horizontalDir != 0)
        t.push_back(Tag(51, d.horizontalDir));
    t.push_back(Tag(3, ""));
    t.push_back(Tag(100, "AcDbArcDimension"));
    PushPoint(t, 13, ext1);
    PushPoint(t, 14, ext2);
    PushPoint(t, 15, center);
    t.push_back(Tag(70, int(partial)));
    t.push_back(Tag(40, start));
    t.push_back(Tag(41, end));
    t.push_back(Tag(71, int(leader)));
    PushPoint(t, 16, leader1);
    PushPoint(t, 17, leader2);
    o.entity.data = std::move(u);
}

} // namespace

Spline ReadSplineBody(Streams& s, Version v) {
    BitReader& r = s.dat;
    Spline sp;
    int scenario = r.BL();
    if (v >= Version::R2013) {
        int f1 = r.BL();
        int knotParam = r.BL();
        if (f1 & 4)
            sp.flags |= 1;
        scenario = (knotParam == 15 || !(f1 & 1)) ? 1 : 2;
    }
    sp.degree = r.BL();
    uint32_t nknots = 0, nctrl = 0, nfit = 0;
    bool weighted = false;
    if (scenario == 2) {
        sp.fitTolerance = r.BD();
        sp.startTangent = V(r.BD3());
        sp.endTangent = V(r.BD3());
        nfit = Count(r, uint32_t(r.BL()), 6);
    } else {
        bool rational = r.B();
        bool closed = r.B();
        bool periodic = r.B();
        sp.flags |= (rational ? 4 : 0) | (closed ? 1 : 0) | (periodic ? 2 : 0);
        sp.knotTolerance = r.BD();
        sp.controlTolerance = r.BD();
        nknots = Count(r, uint32_t(r.BL()), 2);
        nctrl = Count(r, uint32_t(r.BL()), 6);
        weighted = r.B();
    }
    for (uint32_t i = 0; i < nknots; ++i)
        sp.knots.push_back(r.BD());
    for (uint32_t i = 0; i < nctrl; ++i) {
        sp.controlPoints.push_back(V(r.BD3()));
        if (weighted)
            sp.weights.push_back(r.BD());
    }
    for (uint32_t i = 0; i < nfit; ++i)
        sp.fitPoints.push_back(V(r.BD3()));
    DeriveControlPoints(sp);
    return sp;
}

namespace {

void ReadSpline(Streams& s, DwgObject& o, Version v) {
    o.entity.data = ReadSplineBody(s, v);
}

// The background fill, as DXF gives it: flags 90, colour 63 (421), scale 45, transparency
// 441.
void ReadMTextBackground(Streams& s, Tags& extra, Version v) {
    BitReader& r = s.dat;
    const int flags = r.BL();
    if (flags != 0)
        extra.push_back(Tag(90, flags));
    if (!(flags & 1) && !(v >= Version::R2018 && (flags & 0x10)))
        return;
    const double scale = r.BL();
    const Color c = s.CMC();
    const int transparency = r.BL();
    extra.push_back(Tag(63, c.index));
    if (c.rgb >= 0)
        extra.push_back(Tag(421, int(c.rgb)));
    extra.push_back(Tag(45, scale));
    extra.push_back(Tag(441, transparency));
}

// The placement copy and the columns of a 2018 MTEXT, as the DXF embedded object gives
// them (101 then 70, 10, 11, 40 ... 46 per column height).
void ReadMTextColumns(Streams& s, Tags& extra) {
    BitReader& r = s.dat;
    Tags t{Tag(101, "Embedded Object")};
    r.BS(); // version
    r.B();  // default flag
    s.Hd(); // the application
    t.push_back(Tag(70, r.BL()));
    PushPoint(t, 10, V(r.BD3()));
    PushPoint(t, 11, V(r.BD3()));
    for (int code = 40; code <= 43; ++code)
        t.push_back(Tag(code, r.BD()));
    const int type = r.BS();
    t.push_back(Tag(71, type));
    if (type != 0) {
        const uint32_t n = Count(r, uint32_t(r.BL()), 8);
        t.push_back(Tag(72, int(n)));
        t.push_back(Tag(44, r.BD()));
        t.push_back(Tag(45, r.BD()));
        const bool autoHeight = r.B();
        t.push_back(Tag(73, autoHeight ? 1 : 0));
        t.push_back(Tag(74, r.B() ? 1 : 0));
        if (!autoHeight && type == 2)
            for (uint32_t i = 0; i < n; ++i)
                t.push_back(Tag(46, r.BD()));
    }
    extra.insert(extra.end(), t.begin(), t.end());
}

void ReadMText(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    MText m;
    m.insert = V(r.BD3());
    o.entity.extrusion = V(r.BD3());
    Point3 x = r.BD3();
    m.xAxis = V(x);
    m.hasXAxis = true; // the direction wins; rotation stays 0 as in DXF
    m.refWidth = r.BD();
    Tags& extra = o.entity.extra.Mutable();
    if (v >= Version::R2007)
        if (const double h = r.BD(); h != 0)
            extra.push_back(Tag(46, h)); // the reference rectangle's height
    m.height = r.BD();
    m.attachment = r.BS();
    m.drawingDirection = r.BS();
    r.BD();
    r.BD(); // extents
    m.value = cad::MTextBreaksAsCodes(s.TV());
    o.styleH = s.Hd().Resolve(o.handle);
    if (v >= Version::R2000) {
        m.lineSpacingStyle = r.BS();
        m.lineSpacingFactor = r.BD();
        r.B();
    }
    o.entity.data = m;
    // Background and (2018) the placement and columns: a file that stores them otherwise
    // keeps the text read so far.
    try {
        if (v >= Version::R2004)
            ReadMTextBackground(s, extra, v);
        if (v >= Version::R2018 && r.B())
            ReadMTextColumns(s, extra);
    } catch (const DwgError&) {
    }
}

void ReadLeader(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Leader l;
    r.B();
    l.creation = r.BS();
    l.pathType = r.BS();
    uint32_t n = Count(r, uint32_t(r.BL()), 6);
    for (uint32_t i = 0; i < n; ++i)
        l.vertices.push_back(V(r.BD3()));
    r.BD3(); // plane origin
    o.entity.extrusion = V(r.BD3());
    l.horizontalDirection = V(r.BD3());
    l.blockOffset = V(r.BD3());
    l.annotation = s.Hd().Resolve(o.handle);
    o.dimstyleH = s.Hd().Resolve(o.handle);
    o.entity.data = l;
    // The annotation box that follows does not match the documented layout
    // in every file; the path above is what matters, so a failure here
    // keeps it.
    try {
        if (v >= Version::R14)
            l.annotationOffset = V(r.BD3());
        if (v <= Version::R14)
            r.BD();
        l.textHeight = r.BD();
        l.textWidth = r.BD();
        l.hooklineDirection = r.B() ? 1 : 0;
        l.arrowhead = r.B() ? 1 : 0;
        o.entity.data = l;
    } catch (const DwgError&) {
    }
}

void ReadMLine(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    MLine m;
    m.scale = r.BD();
    m.justification = r.RC();
    m.start = V(r.BD3());
    o.entity.extrusion = V(r.BD3());
    m.flags = r.BS();
    m.elementCount = r.RC();
    uint32_t n = Count(r, uint16_t(r.BS()), 18);
    for (uint32_t i = 0; i < n; ++i) {
        MLineVertex mv;
        mv.position = V(r.BD3());
        mv.direction = V(r.BD3());
        mv.miter = V(r.BD3());
        for (int k = 0; k < m.elementCount; ++k) {
            std::vector<double> seg, fill;
            uint32_t ns = Count(r, uint16_t(r.BS()), 2);
            for (uint32_t j = 0; j < ns; ++j)
                seg.push_back(r.BD());
            uint32_t nf = Count(r, uint16_t(r.BS()), 2);
            for (uint32_t j = 0; j < nf; ++j)
                fill.push_back(r.BD());
            mv.elementParams.push_back(std::move(seg));
            mv.areaFillParams.push_back(std::move(fill));
        }
        m.vertices.push_back(std::move(mv));
    }
    m.styleHandle = s.Hd().Resolve(o.handle);
    o.styleH = m.styleHandle;
    o.entity.data = m;
}

void ReadLwPolyline(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    LwPolyline p;
    int flag = r.BS();
    if (flag & 4)
        p.constantWidth = r.BD();
    if (flag & 8)
        p.elevation = r.BD();
    if (flag & 2)
        o.entity.thickness = r.BD();
    if (flag & 1)
        o.entity.extrusion = V(r.BD3());
    uint32_t n = Count(r, uint32_t(r.BL()), 2);
    uint32_t nb = (flag & 16) ? Count(r, uint32_t(r.BL()), 2) : 0;
    uint32_t nid = 0;
    if (v >= Version::R2010 && (flag & 1024))
        nid = Count(r, uint32_t(r.BL()), 2);
    uint32_t nw = (flag & 32) ? Count(r, uint32_t(r.BL()), 4) : 0;
    p.vertices.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (v <= Version::R14 || i == 0) {
            p.vertices[i].x = r.RD();
            p.vertices[i].y = r.RD();
        } else {
            p.vertices[i].x = r.DD(p.vertices[i - 1].x);
            p.vertices[i].y = r.DD(p.vertices[i - 1].y);
        }
    }
    for (uint32_t i = 0; i < nb; ++i) {
        double b = r.BD();
        if (i < n)
            p.vertices[i].bulge = b;
    }
    for (uint32_t i = 0; i < nid; ++i)
        r.BL();
    for (uint32_t i = 0; i < nw; ++i) {
        double a = r.BD(), b = r.BD();
        if (i < n) {
            p.vertices[i].startWidth = a;
            p.vertices[i].endWidth = b;
        }
    }
    // Stored flags: 512 closed, 256 plinegen; DXF has 1 and 128.
    p.flags = ((flag & 512) ? 1 : 0) | ((flag & 256) ? 128 : 0);
    o.entity.data = p;
}

void ReadHatch(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Hatch h;
    if (v >= Version::R2004) {
        int grad = r.BL();
        r.BL();
        double gAngle = r.BD(), gShift = r.BD();
        int single = r.BL();
        double tint = r.BD();
        uint32_t nc = Count(r, uint32_t(r.BL()), 12);
        if (grad) {
            h.gradient.push_back(Tag(450, grad));
            h.gradient.push_back(Tag(451, 0));
            h.gradient.push_back(Tag(452, single));
            h.gradient.push_back(Tag(453, int(nc)));
        }
        for (uint32_t i = 0; i < nc; ++i) {
            double val = r.BD();
            int index = r.BS(); // the index a true colour keeps, 0 when none
            uint32_t rgb = uint32_t(r.BL());
            r.RC();
            if (grad) {
                h.gradient.push_back(Tag(463, val));
                h.gradient.push_back(Tag(63, index > 0 && index < 256 ? index : 256));
                h.gradient.push_back(Tag(421, int(rgb & 0xFFFFFF)));
            }
        }
        std::string gname = s.TV();
        if (grad) {
            h.gradient.push_back(Tag(460, gAngle));
            h.gradient.push_back(Tag(461, gShift));
            h.gradient.push_back(Tag(462, tint));
            h.gradient.push_back(Tag(470, gname));
        }
    }
    h.elevation = r.BD();
    o.entity.extrusion = V(r.BD3());
    h.pattern = s.TV();
    h.solid = r.B();
    h.associative = r.B();
    uint32_t npaths = Count(r, uint32_t(r.BL()), 4);
    bool anyDerived = false;
    std::vector<uint32_t> sourceCounts;
    for (uint32_t pi = 0; pi < npaths; ++pi) {
        HatchPath path;
        path.flags = r.BL();
        if (path.flags & 4)
            anyDerived = true;
        if (!(path.flags & 2)) {
            uint32_t nseg = Count(r, uint32_t(r.BL()), 8);
            for (uint32_t k = 0; k < nseg; ++k) {
                HatchEdge e;
                int t = r.RC();
                if (t == 1) {
                    e.kind = HatchEdge::LineEdge;
                    e.p1 = V2(r.RD2());
                    e.p2 = V2(r.RD2());
                } else if (t == 2) {
                    e.kind = HatchEdge::ArcEdge;
                    e.p1 = V2(r.RD2());
                    e.radius = r.BD();
                    e.startAngle = Deg(r.BD());
                    e.endAngle = Deg(r.BD());
                    e.ccw = r.B();
                } else if (t == 3) {
                    e.kind = HatchEdge::EllipseEdge;
                    e.p1 = V2(r.RD2());
                    e.p2 = V2(r.RD2());
                    e.radius = r.BD();
                    e.startAngle = Deg(r.BD());
                    e.endAngle = Deg(r.BD());
                    e.ccw = r.B();
                } else if (t == 4) {
                    e.kind = HatchEdge::SplineEdge;
                    e.spline.degree = r.BL();
                    bool rational = r.B();
                    bool periodic = r.B();
                    e.spline.flags = (rational ? 4 : 0) | (periodic ? 2 : 0);
                    uint32_t nk = Count(r, uint32_t(r.BL()), 2);
                    uint32_t ncp = Count(r, uint32_t(r.BL()), 16);
                    for (uint32_t j = 0; j < nk; ++j)
                        e.spline.knots.push_back(r.BD());
                    for (uint32_t j = 0; j < ncp; ++j) {
                        e.spline.controlPoints.push_back(V2(r.RD2()));
                        if (rational)
                            e.spline.weights.push_back(r.BD());
                    }
                    if (v >= Version::R2010) {
                        uint32_t nf = Count(r, uint32_t(r.BL()), 16);
                        for (uint32_t j = 0; j < nf; ++j)
                            e.spline.fitPoints.push_back(V2(r.RD2()));
                        if (nf > 0) {
                            e.spline.startTangent = V2(r.RD2());
                            e.spline.endTangent = V2(r.RD2());
                        }
                    }
                } else {
                    throw DwgError("unknown hatch edge type");
                }
                path.edges.push_back(std::move(e));
            }
        } else {
            bool bulges = r.B();
            path.closed = r.B();
            uint32_t nv = Count(r, uint32_t(r.BL()), 16);
            for (uint32_t k = 0; k < nv; ++k) {
                LwVertex lv;
                Point2 p = r.RD2();
                lv.x = p.x;
                lv.y = p.y;
                if (bulges)
                    lv.bulge = r.BD();
                path.polyline.push_back(lv);
            }
        }
        sourceCounts.push_back(Count(r, uint32_t(r.BL()), 0));
        h.paths.push_back(std::move(path));
    }
    h.style = r.BS();
    h.patternType = r.BS();
    if (!h.solid) {
        h.patternAngle = Deg(r.BD());
        h.patternScale = r.BD();
        h.doubleHatch = r.B();
        uint32_t nl = Count(r, uint16_t(r.BS()), 8);
        for (uint32_t i = 0; i < nl; ++i) {
            HatchPatternLine pl;
            pl.angle = Deg(r.BD());
            pl.base = V2(r.BD2());
            pl.offset = V2(r.BD2());
            uint32_t nd = Count(r, uint16_t(r.BS()), 2);
            for (uint32_t j = 0; j < nd; ++j)
                pl.dashes.push_back(r.BD());
            h.patternLines.push_back(std::move(pl));
        }
    }
    if (anyDerived)
        o.entity.extra.push_back(Tag(47, r.BD())); // pixel size
    uint32_t nseed = Count(r, uint32_t(r.BL()), 128);
    for (uint32_t i = 0; i < nseed; ++i)
        h.seeds.push_back(V2(r.RD2()));
    for (size_t pi = 0; pi < h.paths.size(); ++pi) {
        if (uint64_t(sourceCounts[pi]) * 8 > s.hdl().bitsLeft())
            throw DwgError("hatch source count larger than the object");
        for (uint32_t k = 0; k < sourceCounts[pi]; ++k)
            h.paths[pi].sources.push_back(s.Hd().Resolve(o.handle));
    }
    o.entity.data = std::move(h);
}

template <class T> void ReadRaster(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    T im;
    r.BL();
    im.insert = V(r.BD3());
    im.uVector = V(r.BD3());
    im.vVector = V(r.BD3());
    Point2 size = r.RD2();
    im.sizeU = size.x;
    im.sizeV = size.y;
    im.displayFlags = r.BS();
    im.clipping = r.B() ? 1 : 0;
    im.brightness = r.RC();
    im.contrast = r.RC();
    im.fade = r.RC();
    if (v >= Version::R2010)
        r.B();
    im.clipType = r.BS();
    if (im.clipType == 1) {
        im.clip.push_back(V2(r.RD2()));
        im.clip.push_back(V2(r.RD2()));
    } else {
        uint32_t n = Count(r, uint32_t(r.BL()), 128);
        for (uint32_t i = 0; i < n; ++i)
            im.clip.push_back(V2(r.RD2()));
        // DXF lists the polygon closed, its first vertex again at the end.
        if (im.clip.size() > 2 && !(im.clip.front() == im.clip.back()))
            im.clip.push_back(im.clip.front());
    }
    im.imageDef = s.Hd().Resolve(o.handle);
    im.imageDefReactor = s.Hd().Resolve(o.handle);
    o.entity.data = im;
}

template <class T> void ReadCorners(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    T t;
    o.entity.thickness = r.BT();
    double elev = r.BD();
    for (auto& c : t.corners)
        c = V2(r.RD2(), elev);
    o.entity.extrusion = V(r.BE());
    o.entity.data = t;
}

void ReadFace(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Face3D f;
    if (v <= Version::R14) {
        for (auto& c : f.corners)
            c = V(r.BD3());
        f.invisibleEdges = r.BS();
    } else {
        bool noFlags = r.B();
        bool zZero = r.B();
        Point3 p;
        p.x = r.RD();
        p.y = r.RD();
        p.z = zZero ? 0.0 : r.RD();
        f.corners[0] = V(p);
        for (size_t i = 1; i < 4; ++i) {
            Point3 q;
            q.x = r.DD(p.x);
            q.y = r.DD(p.y);
            q.z = r.DD(p.z);
            f.corners[i] = V(q);
            p = q;
        }
        if (!noFlags)
            f.invisibleEdges = r.BS();
    }
    o.entity.data = f;
}

void Point2Tags(Tags& t, int code, const Point2& p) {
    t.push_back(Tag(code, p.x));
    t.push_back(Tag(code + 10, p.y));
}
void Point3Tags(Tags& t, int code, const Point3& p) {
    PushPoint(t, code, V(p));
}

// The view inside the frame goes to the model as its DXF groups, in DXF order.
void ReadViewport(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Viewport vp;
    vp.center = V(r.BD3());
    vp.width = r.BD();
    vp.height = r.BD();
    o.entity.data = vp;
    if (v < Version::R2000)
        return;
    Point3 target = r.BD3(), dir = r.BD3();
    double twist = r.BD(), viewHeight = r.BD(), lens = r.BD(), front = r.BD(), back = r.BD(),
           snapAngle = r.BD();
    Point2 viewCenter = r.RD2(), snapBase = r.RD2(), snapSpacing = r.RD2(), gridSpacing = r.RD2();
    int circleZoom = r.BS();
    int gridMajor = v >= Version::R2007 ? r.BS() : 5;
    const uint32_t frozen = uint32_t(r.BL());
    int status = r.BL();
    std::string sheet = s.TV();
    int renderMode = r.RC();
    bool ucsAtOrigin = r.B(), ucsPerViewport = r.B();
    Point3 ucsOrg = r.BD3(), ucsX = r.BD3(), ucsY = r.BD3();
    double ucsElev = r.BD();
    int ortho = r.BS();
    int shadePlot = v >= Version::R2004 ? r.BS() : 0;
    Tags& t = vp.view;
    Point2Tags(t, 12, viewCenter);
    Point2Tags(t, 13, snapBase);
    Point2Tags(t, 14, snapSpacing);
    Point2Tags(t, 15, gridSpacing);
    Point3Tags(t, 16, dir);
    Point3Tags(t, 17, target);
    t.push_back(Tag(42, lens));
    t.push_back(Tag(43, front));
    t.push_back(Tag(44, back));
    t.push_back(Tag(45, viewHeight));
    t.push_back(Tag(50, Deg(snapAngle)));
    t.push_back(Tag(51, Deg(twist)));
    t.push_back(Tag(72, circleZoom));
    t.push_back(Tag(90, status));
    t.push_back(Tag(1, sheet));
    t.push_back(Tag(281, renderMode));
    t.push_back(Tag(71, ucsPerViewport ? 1 : 0));
    t.push_back(Tag(74, ucsAtOrigin ? 1 : 0));
    Point3Tags(t, 110, ucsOrg);
    Point3Tags(t, 111, ucsX);
    Point3Tags(t, 112, ucsY);
    t.push_back(Tag(79, ortho));
    t.push_back(Tag(146, ucsElev));
    if (v >= Version::R2004)
        t.push_back(Tag(170, shadePlot));
    if (v >= Version::R2007)
        t.push_back(Tag(61, gridMajor));
    // The visual style it is shown in (2007 on), after the frozen layers, the clip
    // boundary, the UCSs and the background.
    if (v >= Version::R2007) {
        for (uint32_t i = 0; i < Count(s.hdl(), frozen, 8); ++i)
            s.Hd();
        for (int i = 0; i < 4; ++i) // clip boundary, named and base UCS, background
            s.Hd();
        PushHandle(t, 348, s.Hd().Resolve(o.handle));
    }
    o.entity.data = vp;
}

// TOLERANCE has no kind of its own in the model: it goes as its DXF groups
// (the dimension style name, group 3, is filled in by the assembler).
void ReadTolerance(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    if (v <= Version::R14) {
        r.BS();
        r.BD();
        r.BD();
    }
    Point3 ins = r.BD3(), dir = r.BD3();
    o.entity.extrusion = V(r.BD3());
    std::string text = s.TV();
    o.dimstyleH = s.Hd().Resolve(o.handle);
    // Raw groups hold DXF text: control characters in caret form (^J).
    std::string caret;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            caret += '^';
            caret += char(c + 0x40);
        } else {
            caret += c;
        }
    }
    UnknownEntity u;
    u.dxfName = "TOLERANCE";
    u.tags = {Tag(100, "AcDbFcf"), Tag(3, ""),     Tag(10, ins.x),
              Tag(20, ins.y),      Tag(30, ins.z), Tag(1, caret)};
    if (!(dir.x == 1 && dir.y == 0 && dir.z == 0)) {
        u.tags.push_back(Tag(11, dir.x));
        u.tags.push_back(Tag(21, dir.y));
        u.tags.push_back(Tag(31, dir.z));
    }
    o.entity.data = std::move(u);
}

// 2013+: after the flag that nothing is inline, the wireframe part (a point, the isoline
// count, wires and silhouettes), the materials and the body's revision id, which becomes
// the groups 290 and 2. Read only in the form the corpus files show (wires, silhouettes
// and materials none); any other leaves the entity without the groups.
void ReadStoredModelerTail(BitReader& r, UnknownEntity& u) {
    if (!r.B() || !r.B()) // inline data, or no wireframe part
        return;
    r.BD3();
    r.BL();
    if (r.B() && r.BL() != 0) // wires
        return;
    if (r.BL() != 0 || !r.B() || r.BL() != 0) // silhouettes, further data, materials
        return;
    const bool hasRevision = r.B();
    const uint32_t major = uint32_t(r.BL());
    const uint16_t minor1 = uint16_t(r.BS()), minor2 = uint16_t(r.BS());
    uint8_t bytes[8];
    r.Bytes(bytes, sizeof bytes);
    char id[39];
    std::snprintf(id, sizeof id, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", major,
                  minor1, minor2, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5],
                  bytes[6], bytes[7]);
    u.tags = {Tag(100, "AcDbModelerGeometry"), Tag(290, hasRevision ? 1 : 0), Tag(2, id)};
}

// REGION, 3DSOLID, BODY: up to 2010 the modeler data is stored inline, either as
// blocks of enciphered SAT text (the DXF groups 1/3 as they are) or, in the second
// form, as one plain SAT or binary (SAB) file run to its end marker. From 2013 the
// entity's data sits in the data store (read with the file's sections).
void ReadModelerGeometry(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    UnknownEntity u;
    u.dxfName = o.dxfName;
    o.entity.data = u;
    // From 2007 a solid names the history of its construction, the first of its own handles.
    const uint64_t history =
        v >= Version::R2007 && o.dxfName == "3DSOLID" ? s.Hd().Resolve(o.handle) : 0;
    if (v >= Version::R2013) {
        try {
            ReadStoredModelerTail(r, u);
        } catch (const DwgError&) {
            u.tags.clear(); // a tail of another form: the body alone
        }
        AppendHistory(history, u.tags); // the body joins from the data store
        o.entity.data = std::move(u);
        return;
    }
    if (r.B()) // no inline data
        return;
    r.B();
    int form = r.BS();
    if (form == 1) {
        std::string sat;
        for (;;) {
            uint32_t size = uint32_t(r.BL());
            if (size == 0)
                break;
            if (size > r.bitsLeft() / 8)
                throw DwgError("modeler data runs past the object");
            size_t at = sat.size();
            sat.resize(at + size);
            r.Bytes(sat.data() + at, size);
        }
        u.tags = {Tag(100, "AcDbModelerGeometry"), Tag(70, 1)};
        acis::AppendSatGroups(acis::Decipher(sat, false), u.tags, false);
    } else if (form == 2) {
        static constexpr std::string_view kEnds[] = {"End\x0E\x02of\x0E\x04"
                                                     "ACIS\x0D\x04"
                                                     "data",
                                                     "End\x0E\x02of\x0E\x03"
                                                     "ASM\x0D\x04"
                                                     "data",
                                                     "End-of-ACIS-data", "End-of-ASM-data"};
        std::string data;
        auto ended = [&] {
            for (std::string_view e : kEnds)
                if (data.size() >= e.size() &&
                    data.compare(data.size() - e.size(), e.size(), e) == 0)
                    return true;
            return false;
        };
        while (!ended()) {
            if (r.bitsLeft() < 8)
                throw DwgError("modeler data runs past the object");
            data += char(r.RC());
        }
        u.tags = {Tag(100, "AcDbModelerGeometry"), Tag(70, 1)};
        if (acis::IsSab(data))
            u.modelerData = std::move(data);
        else
            acis::AppendSatGroups(data + '\n', u.tags, false);
    } else {
        return;
    }
    AppendHistory(history, u.tags);
    o.entity.data = std::move(u);
}

// ACAD_TABLE is drawn through its anonymous block: the block reference it is built on
// (AcDbBlockReference), then up to 2004 its cells (TableCells.cpp); later ones keep only
// the reference and up to 2007 the table direction. Group 2 is filled in by the assembler.
void ReadTable(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Insert ins;
    uint32_t owned = 0;
    const bool attributes = ReadPlacement(s, o, v, ins, owned);
    const bool cells = !attributes && TableCellsStored(v);
    bool haveDirection = v < Version::R2010 && !cells;
    Vec3 direction{1, 0, 0};
    if (haveDirection) {
        r.BS();
        direction = V(r.BD3());
    }
    if (!cells)
        o.blockH = s.Hd().Resolve(o.handle);
    UnknownEntity u;
    u.dxfName = "ACAD_TABLE";
    Tags& t = u.tags;
    // With its cells the table keeps the graphics it stored, as a DXF gives them (their
    // size as 160 from 2010).
    if (!attributes && !o.graphics.empty() && (cells || v >= Version::R2010)) {
        t.push_back(Tag(v >= Version::R2010 ? 160 : 92, int(o.graphics.size())));
        proxy::AppendBinary(t, o.graphics);
    }
    t.push_back(Tag(100, "AcDbBlockReference"));
    t.push_back(Tag(2, ""));
    PushPoint(t, 10, ins.insert);
    if (ins.scale.x != 1)
        t.push_back(Tag(41, ins.scale.x));
    if (ins.scale.y != 1)
        t.push_back(Tag(42, ins.scale.y));
    if (ins.scale.z != 1)
        t.push_back(Tag(43, ins.scale.z));
    if (ins.rotation != 0)
        t.push_back(Tag(50, ins.rotation));
    t.push_back(Tag(100, "AcDbTable"));
    if (cells) {
        ReadTableCells(s, o, t);
    } else if (haveDirection) {
        PushPoint(t, 11, direction);
    } else if (!attributes) {
        // From 2010 the cells are the table content inside the table: a form this reader
        // does not follow leaves the table its block reference.
        Tags content;
        try {
            ReadTableContentCells(s, o, content);
            t.insert(t.end(), content.begin(), content.end());
        } catch (const DwgError&) {
        }
    }
    o.entity.data = std::move(u);
}

} // namespace

void ReadEntityGeometry(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Entity& e = o.entity;
    switch (o.type) {
    case 7:
        ReadInsert(s, o, v, false);
        return;
    case 8:
        ReadInsert(s, o, v, true);
        return;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        ReadVertex(s, o, v);
        return;
    case 15:
    case 16:
    case 29:
    case 30:
        ReadPolyline(s, o, v);
        return;
    case 17: {
        Arc a;
        a.center = V(r.BD3());
        a.radius = r.BD();
        e.thickness = r.BT();
        e.extrusion = V(r.BE());
        a.startAngle = Deg(r.BD());
        a.endAngle = Deg(r.BD());
        e.data = a;
        return;
    }
    case 18: {
        Circle c;
        c.center = V(r.BD3());
        c.radius = r.BD();
        e.thickness = r.BT();
        e.extrusion = V(r.BE());
        e.data = c;
        return;
    }
    case 19: {
        Line l;
        if (v <= Version::R14) {
            l.start = V(r.BD3());
            l.end = V(r.BD3());
        } else {
            bool zZero = r.B();
            l.start.x = r.RD();
            l.end.x = r.DD(l.start.x);
            l.start.y = r.RD();
            l.end.y = r.DD(l.start.y);
            if (!zZero) {
                l.start.z = r.RD();
                l.end.z = r.DD(l.start.z);
            }
        }
        e.thickness = r.BT();
        e.extrusion = V(r.BE());
        e.data = l;
        return;
    }
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        ReadDimension(s, o, v);
        return;
    case 27: {
        Point p;
        p.position = V(r.BD3());
        e.thickness = r.BT();
        e.extrusion = V(r.BE());
        p.xAxisAngle = Deg(r.BD());
        e.data = p;
        return;
    }
    case 28:
        ReadFace(s, o, v);
        return;
    case 31:
        ReadCorners<Solid>(s, o);
        return;
    case 32:
        ReadCorners<Trace>(s, o);
        return;
    case 34:
        ReadViewport(s, o, v);
        return;
    case 35: {
        Ellipse el;
        el.center = V(r.BD3());
        el.majorAxis = V(r.BD3());
        e.extrusion = V(r.BD3());
        el.ratio = r.BD();
        el.startParam = r.BD();
        el.endParam = r.BD();
        e.data = el;
        return;
    }
    case 36:
        ReadSpline(s, o, v);
        return;
    case 33:
        ReadShape(s, o);
        return;
    case 46:
        ReadTolerance(s, o, v);
        return;
    case 37:
    case 38:
    case 39:
        ReadModelerGeometry(s, o, v);
        return;
    case 40:
    case 41: {
        Vec3 p = V(r.BD3()), d = V(r.BD3());
        if (o.type == 40)
            e.data = Ray{p, d};
        else
            e.data = XLine{p, d};
        return;
    }
    case 44:
        ReadMText(s, o, v);
        return;
    case 45:
        ReadLeader(s, o, v);
        return;
    case 47:
        ReadMLine(s, o);
        return;
    case 77:
        ReadLwPolyline(s, o, v);
        return;
    case 78:
        ReadHatch(s, o, v);
        return;
    default:
        break;
    }
    if (o.dxfName == "LWPOLYLINE")
        ReadLwPolyline(s, o, v);
    else if (o.dxfName == "HATCH")
        ReadHatch(s, o, v);
    else if (o.dxfName == "IMAGE")
        ReadRaster<Image>(s, o, v);
    else if (o.dxfName == "WIPEOUT")
        ReadRaster<Wipeout>(s, o, v);
    else if (o.dxfName == "ARC_DIMENSION")
        ReadArcDimension(s, o, v);
    else if (o.dxfName == "ACAD_TABLE")
        ReadTable(s, o, v);
    else if (o.dxfName == "MULTILEADER")
        ReadMLeader(s, o, v);
    else if (o.dxfName == "LIGHT")
        ReadLight(s, o, v);
    else if (o.dxfName == "MESH")
        ReadMesh(s, o);
    else if (IsUnderlay(o.dxfName))
        ReadUnderlay(s, o);
    else if (o.dxfName == "HELIX")
        ReadHelix(s, o, v);
    else
        ReadUndecodedEntity(s, o, v);
}

void AppendHistory(uint64_t history, Tags& tags) {
    if (history)
        tags.insert(tags.end(), {Tag(100, "AcDb3dSolid"), Tag(350, FormatHandle(history))});
}

} // namespace cad::dwg
