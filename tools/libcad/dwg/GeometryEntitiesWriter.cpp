// Geometry of the drawing entities, everything but the TEXT family (mirror of
// GeometryEntities.cpp).
#include <algorithm>
#include <cmath>

#include "../src/DownConvert.h"
#include "EntityWriter.h"
#include "SplineFit.h"

namespace cad::dwg {

void WriteScale(BitWriter& r, const cad::Vec3& s) {
    if (r.version() <= Version::R14) {
        r.WriteBD(s.x);
        r.WriteBD(s.y);
        r.WriteBD(s.z);
    } else if (s.x == 1 && s.y == 1 && s.z == 1) {
        r.WriteBB(3);
    } else if (s.x == 1) {
        r.WriteBB(1);
        r.WriteDD(s.y, 1.0);
        r.WriteDD(s.z, 1.0);
    } else if (s.x == s.y && s.x == s.z) {
        r.WriteBB(2);
        r.WriteRD(s.x);
    } else {
        r.WriteBB(0);
        r.WriteRD(s.x);
        r.WriteDD(s.y, s.x);
        r.WriteDD(s.z, s.x);
    }
}

namespace {

bool IsUnitZ(const cad::Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 1;
}

// The x axis of an entity's coordinate system in the world (the arbitrary axis rule).
cad::Vec3 OcsXAxis(const cad::Vec3& n) {
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len == 0)
        return {1, 0, 0};
    cad::Vec3 z{n.x / len, n.y / len, n.z / len};
    cad::Vec3 a = (std::fabs(z.x) < 1.0 / 64 && std::fabs(z.y) < 1.0 / 64)
                      ? cad::Vec3{z.z, 0, -z.x}  // Wy x N
                      : cad::Vec3{-z.y, z.x, 0}; // Wz x N
    double al = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return {a.x / al, a.y / al, a.z / al};
}

// A group the model keeps among an entity's extra groups, or the default.
double ExtraValue(const cad::Entity& e, int code, double def) {
    for (const auto& t : e.extra)
        if (t.code == code)
            return t.AsDouble();
    return def;
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// Whether the control points derived from the fit points are the spline's own.
bool FitGivesControls(const cad::Spline& s) {
    for (double w : s.weights)
        if (w != 1)
            return false;
    cad::Spline derived = s;
    derived.controlPoints.clear();
    derived.knots.clear();
    derived.weights.clear();
    DeriveControlPoints(derived);
    if (derived.controlPoints.size() != s.controlPoints.size() ||
        derived.knots.size() != s.knots.size())
        return false;
    for (size_t i = 0; i < s.controlPoints.size(); ++i) {
        const cad::Vec3 &a = s.controlPoints[i], &b = derived.controlPoints[i];
        if (!Near(a.x, b.x) || !Near(a.y, b.y) || !Near(a.z, b.z))
            return false;
    }
    for (size_t i = 0; i < s.knots.size(); ++i)
        if (!Near(s.knots[i], derived.knots[i]))
            return false;
    return true;
}

// Ends a parent's list of parts: R13-R2000 first and last, R2004+ each one.
void WriteOwnedHandles(EntityJob& j, const std::vector<uint64_t>& parts, uint64_t seqend) {
    if (j.v() >= Version::R2004) {
        for (uint64_t h : parts)
            j.w.Hd(3, h);
    } else {
        j.w.Hd(4, parts.empty() ? 0 : parts.front());
        j.w.Hd(4, parts.empty() ? 0 : parts.back());
    }
    j.w.Hd(3, seqend);
}

// Where the i-th of a parent's parts stands: owned by the parent, chained to its siblings.
EntityPlace PartPlace(const EntityJob& j, const std::vector<uint64_t>& parts, size_t i) {
    EntityPlace at;
    at.owner = j.e.handle;
    at.entmode = 0;
    at.prev = i > 0 ? parts[i - 1] : 0;
    at.next = i + 1 < parts.size() ? parts[i + 1] : 0;
    return at;
}

void WriteSeqend(EntityJob& j, uint64_t handle, const cad::Entity& props, uint64_t last) {
    EntityPlace at;
    at.owner = j.e.handle;
    at.prev = last;
    j.BeginPart(6, handle, props, at);
    j.End();
}

int PolylineType(const cad::Polyline& p) {
    if (p.flags & 64)
        return 29;
    if (p.flags & 16)
        return 30;
    if (p.flags & 8)
        return 16;
    return 15;
}

int VertexType(int polylineType, const cad::Vertex& v) {
    switch (polylineType) {
    case 15:
        return 10;
    case 16:
        return 11;
    case 30:
        return 12;
    default: // polyface: face records have no location
        return (v.flags & 128) && !(v.flags & 64) ? 14 : 13;
    }
}

void WriteVertexBody(EntityJob& j, int type, const cad::Vertex& x) {
    BitWriter& r = j.d();
    if (type == 14) {
        for (int i : x.faceIndices)
            r.WriteBS(i);
        return;
    }
    r.WriteRC(uint8_t(x.flags));
    cad::Vec3 p = x.position;
    if (type == 10)
        p.z = 0; // a 2D vertex takes its elevation from the polyline
    r.WriteBD3(P3(p));
    if (type != 10)
        return;
    // Equal widths are stored once, negated.
    if (x.startWidth == x.endWidth && x.startWidth > 0) {
        r.WriteBD(-x.startWidth);
    } else {
        r.WriteBD(x.startWidth);
        r.WriteBD(x.endWidth);
    }
    r.WriteBD(x.bulge);
    if (j.v() >= Version::R2010)
        r.WriteBL(0); // vertex id
    r.WriteBD(Rad(x.tangent));
}


template <class T> void WriteCorners(EntityJob& j, int type, const T& t) {
    j.Begin(type);
    BitWriter& r = j.d();
    r.WriteBT(j.e.thickness);
    r.WriteBD(t.corners[0].z);
    for (const auto& c : t.corners)
        r.WriteRD2(P2(c));
    r.WriteBE(P3(j.e.extrusion));
    j.End();
}

template <class T> bool WriteRaster(EntityJob& j, const char* kind, const T& im) {
    int type = j.ctx.classType ? j.ctx.classType(kind) : 0;
    if (type < 500)
        return j.Fail(kind);
    j.Begin(type);
    BitWriter& r = j.d();
    r.WriteBL(0); // class version
    r.WriteBD3(P3(im.insert));
    r.WriteBD3(P3(im.uVector));
    r.WriteBD3(P3(im.vVector));
    r.WriteRD2(Point2{im.sizeU, im.sizeV});
    r.WriteBS(im.displayFlags);
    r.WriteB(im.clipping != 0);
    r.WriteRC(uint8_t(im.brightness));
    r.WriteRC(uint8_t(im.contrast));
    r.WriteRC(uint8_t(im.fade));
    if (j.v() >= Version::R2010)
        r.WriteB(false); // clip outside
    std::vector<cad::Vec3> clip = im.clip;
    int clipType = im.clipType == 2 || clip.size() > 2 ? 2 : 1;
    if (clipType == 1 && clip.size() < 2)
        clip = {cad::Vec3{-0.5, -0.5, 0}, cad::Vec3{im.sizeU - 0.5, im.sizeV - 0.5, 0}};
    // DXF closes the polygon with its first vertex; the file does not.
    if (clipType == 2 && clip.size() > 3 && clip.front() == clip.back())
        clip.pop_back();
    r.WriteBS(clipType);
    if (clipType == 2)
        r.WriteBL(int32_t(clip.size()));
    for (const auto& p : clip)
        r.WriteRD2(P2(p));
    j.w.Hd(5, j.ctx.Written(im.imageDef) ? im.imageDef : 0);
    j.w.Hd(3, j.ctx.Written(im.imageDefReactor) ? im.imageDefReactor : 0);
    j.End();
    return true;
}

// The groups of a VIEWPORT's view, with the values a new viewport has.
struct ViewGroups {
    const cad::Tags& t;
    double D(int code, double def) const {
        for (const auto& g : t)
            if (g.code == code)
                return g.AsDouble();
        return def;
    }
    int I(int code, int def) const { return int(D(code, def)); }
    Point2 P2(int code, double dx, double dy) const { return {D(code, dx), D(code + 10, dy)}; }
    Point3 P3(int code, Point3 def) const {
        return {D(code, def.x), D(code + 10, def.y), D(code + 20, def.z)};
    }
    std::string S(int code) const {
        for (const auto& g : t)
            if (g.code == code)
                return g.value;
        return "";
    }
};

} // namespace

bool Encode(EntityJob& j, const cad::Line& l) {
    j.Begin(19);
    BitWriter& r = j.d();
    if (j.v() <= Version::R14) {
        r.WriteBD3(P3(l.start));
        r.WriteBD3(P3(l.end));
    } else {
        bool zZero = l.start.z == 0 && l.end.z == 0;
        r.WriteB(zZero);
        r.WriteRD(l.start.x);
        r.WriteDD(l.end.x, l.start.x);
        r.WriteRD(l.start.y);
        r.WriteDD(l.end.y, l.start.y);
        if (!zZero) {
            r.WriteRD(l.start.z);
            r.WriteDD(l.end.z, l.start.z);
        }
    }
    r.WriteBT(j.e.thickness);
    r.WriteBE(P3(j.e.extrusion));
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Point& p) {
    j.Begin(27);
    BitWriter& r = j.d();
    r.WriteBD3(P3(p.position));
    r.WriteBT(j.e.thickness);
    r.WriteBE(P3(j.e.extrusion));
    r.WriteBD(Rad(p.xAxisAngle));
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Circle& c) {
    j.Begin(18);
    BitWriter& r = j.d();
    r.WriteBD3(P3(c.center));
    r.WriteBD(c.radius);
    r.WriteBT(j.e.thickness);
    r.WriteBE(P3(j.e.extrusion));
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Arc& a) {
    j.Begin(17);
    BitWriter& r = j.d();
    r.WriteBD3(P3(a.center));
    r.WriteBD(a.radius);
    r.WriteBT(j.e.thickness);
    r.WriteBE(P3(j.e.extrusion));
    r.WriteBD(Rad(a.startAngle));
    r.WriteBD(Rad(a.endAngle));
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Ellipse& el) {
    j.Begin(35);
    BitWriter& r = j.d();
    r.WriteBD3(P3(el.center));
    r.WriteBD3(P3(el.majorAxis));
    r.WriteBD3(P3(j.e.extrusion));
    r.WriteBD(el.ratio);
    r.WriteBD(el.startParam);
    r.WriteBD(el.endParam);
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Ray& ray) {
    j.Begin(40);
    j.d().WriteBD3(P3(ray.start));
    j.d().WriteBD3(P3(ray.direction));
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::XLine& x) {
    j.Begin(41);
    j.d().WriteBD3(P3(x.start));
    j.d().WriteBD3(P3(x.direction));
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Solid& s) {
    WriteCorners(j, 31, s);
    return true;
}

bool Encode(EntityJob& j, const cad::Trace& t) {
    WriteCorners(j, 32, t);
    return true;
}

bool Encode(EntityJob& j, const cad::Face3D& f) {
    j.Begin(28);
    BitWriter& r = j.d();
    if (j.v() <= Version::R14) {
        for (const auto& c : f.corners)
            r.WriteBD3(P3(c));
        r.WriteBS(f.invisibleEdges);
    } else {
        bool noFlags = f.invisibleEdges == 0;
        bool zZero = f.corners[0].z == 0;
        r.WriteB(noFlags);
        r.WriteB(zZero);
        r.WriteRD(f.corners[0].x);
        r.WriteRD(f.corners[0].y);
        if (!zZero)
            r.WriteRD(f.corners[0].z);
        // Each corner defaults to the one before.
        for (size_t i = 1; i < 4; ++i) {
            r.WriteDD(f.corners[i].x, f.corners[i - 1].x);
            r.WriteDD(f.corners[i].y, f.corners[i - 1].y);
            r.WriteDD(f.corners[i].z, f.corners[i - 1].z);
        }
        if (!noFlags)
            r.WriteBS(f.invisibleEdges);
    }
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::LwPolyline& p) {
    j.Begin(77);
    BitWriter& r = j.d();
    const cad::Entity& e = j.e;
    bool bulges = false, widths = false;
    for (const auto& v : p.vertices) {
        bulges |= v.bulge != 0;
        widths |= v.startWidth != 0 || v.endWidth != 0;
    }
    int flag = (p.constantWidth != 0 ? 4 : 0) | (p.elevation != 0 ? 8 : 0) |
               (e.thickness != 0 ? 2 : 0) | (!IsUnitZ(e.extrusion) ? 1 : 0) | (bulges ? 16 : 0) |
               (widths ? 32 : 0) | ((p.flags & 1) ? 512 : 0) | ((p.flags & 128) ? 256 : 0);
    r.WriteBS(flag);
    if (flag & 4)
        r.WriteBD(p.constantWidth);
    if (flag & 8)
        r.WriteBD(p.elevation);
    if (flag & 2)
        r.WriteBD(e.thickness);
    if (flag & 1)
        r.WriteBD3(P3(e.extrusion));
    auto n = int32_t(p.vertices.size());
    r.WriteBL(n);
    if (bulges)
        r.WriteBL(n);
    if (widths)
        r.WriteBL(n);
    for (size_t i = 0; i < p.vertices.size(); ++i) {
        const auto& v = p.vertices[i];
        if (j.v() <= Version::R14 || i == 0) {
            r.WriteRD(v.x);
            r.WriteRD(v.y);
        } else {
            r.WriteDD(v.x, p.vertices[i - 1].x);
            r.WriteDD(v.y, p.vertices[i - 1].y);
        }
    }
    if (bulges)
        for (const auto& v : p.vertices)
            r.WriteBD(v.bulge);
    if (widths)
        for (const auto& v : p.vertices) {
            r.WriteBD(v.startWidth);
            r.WriteBD(v.endWidth);
        }
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Polyline& p) {
    int type = PolylineType(p);
    std::vector<uint64_t> parts;
    parts.reserve(p.vertices.size());
    for (const auto& v : p.vertices)
        parts.push_back(j.PartHandle(v.handle));
    uint64_t seqend = j.PartHandle(p.seqendHandle);
    for (uint64_t h : parts)
        if (!h)
            return j.Fail("POLYLINE (vertex without a handle)");
    if (!seqend)
        return j.Fail("POLYLINE (SEQEND without a handle)");

    j.Begin(type);
    BitWriter& r = j.d();
    switch (type) {
    case 15:
        r.WriteBS(p.flags);
        r.WriteBS(p.curveType);
        r.WriteBD(p.startWidth);
        r.WriteBD(p.endWidth);
        r.WriteBT(j.e.thickness);
        r.WriteBD(p.elevation);
        r.WriteBE(P3(j.e.extrusion));
        break;
    case 16:
        r.WriteRC(uint8_t(p.curveType == 5 ? 1 : p.curveType == 6 ? 2 : (p.flags & 4) ? 1 : 0));
        r.WriteRC(uint8_t(p.flags & 1));
        break;
    case 29: {
        int nverts = p.meshM, nfaces = p.meshN;
        if (nverts == 0 && nfaces == 0)
            for (const auto& v : p.vertices)
                ((v.flags & 128) && !(v.flags & 64) ? nfaces : nverts)++;
        r.WriteBS(nverts);
        r.WriteBS(nfaces);
        break;
    }
    default:
        r.WriteBS(p.flags);
        r.WriteBS(p.curveType);
        r.WriteBS(p.meshM);
        r.WriteBS(p.meshN);
        r.WriteBS(p.smoothM);
        r.WriteBS(p.smoothN);
    }
    if (j.v() >= Version::R2004)
        r.WriteBL(int32_t(parts.size()));
    WriteOwnedHandles(j, parts, seqend);
    j.End();

    cad::Entity props = PartProperties(j.e);
    for (size_t i = 0; i < p.vertices.size(); ++i) {
        int vt = VertexType(type, p.vertices[i]);
        j.BeginPart(vt, parts[i], props, PartPlace(j, parts, i));
        WriteVertexBody(j, vt, p.vertices[i]);
        j.End();
    }
    WriteSeqend(j, seqend, props, parts.empty() ? 0 : parts.back());
    return true;
}

bool Encode(EntityJob& j, const cad::Insert& ins) {
    bool minsert = ins.columns > 1 || ins.rows > 1;
    uint64_t block = j.ctx.Find(RecordKind::Block, ins.blockName);
    if (!block)
        return j.Fail("INSERT (block " + ins.blockName + " not written)");
    std::vector<uint64_t> parts;
    for (const auto& a : ins.attribs)
        if (a.As<cad::Attrib>())
            parts.push_back(j.PartHandle(a.handle));
    bool hasAttribs = !parts.empty();
    uint64_t seqend = hasAttribs ? j.PartHandle(ins.seqendHandle) : 0;
    for (uint64_t h : parts)
        if (!h)
            return j.Fail("INSERT (attribute without a handle)");
    if (hasAttribs && !seqend)
        return j.Fail("INSERT (SEQEND without a handle)");
    if (parts.size() != ins.attribs.size())
        j.result.notes.push_back("INSERT parts that are not attributes");

    j.Begin(minsert ? 8 : 7);
    BitWriter& r = j.d();
    r.WriteBD3(P3(ins.insert));
    WriteScale(r, ins.scale);
    r.WriteBD(Rad(ins.rotation));
    r.WriteBD3(P3(j.e.extrusion));
    r.WriteB(hasAttribs);
    if (j.v() >= Version::R2004 && hasAttribs)
        r.WriteBL(int32_t(parts.size()));
    if (minsert) {
        r.WriteBS(ins.columns);
        r.WriteBS(ins.rows);
        r.WriteBD(ins.columnSpacing);
        r.WriteBD(ins.rowSpacing);
    }
    j.w.Hd(5, block);
    if (hasAttribs)
        WriteOwnedHandles(j, parts, seqend);
    j.End();

    size_t k = 0;
    for (const auto& a : ins.attribs)
        if (const auto* at = a.As<cad::Attrib>()) {
            WriteAttrib(j, a, *at, parts[k], PartPlace(j, parts, k));
            ++k;
        }
    if (hasAttribs)
        WriteSeqend(j, seqend, PartProperties(j.e), parts.back());
    return true;
}

bool Encode(EntityJob& j, const cad::Dimension& dim) {
    int kind = dim.dimType & 0x0F;
    static constexpr int kTypes[] = {21, 22, 24, 26, 25, 23, 20};
    if (kind > 6)
        return j.Fail("DIMENSION (type " + std::to_string(kind) + ")");
    j.Begin(kTypes[kind]);
    BitWriter& r = j.d();
    Version v = j.v();
    // Common dimension data.
    if (v >= Version::R2010)
        r.WriteRC(0); // class version
    r.WriteBD3(P3(j.e.extrusion));
    r.WriteRD2(P2(dim.textMid));
    r.WriteBD(dim.textMid.z);
    r.WriteRC(uint8_t(((dim.dimType & 128) ? 0 : 1) | ((dim.dimType & 32) ? 2 : 0)));
    j.w.TV(dim.text);
    r.WriteBD(Rad(dim.textRotation));
    r.WriteBD(Rad(dim.horizontalDir));
    r.WriteBD(1); // the anonymous block is inserted unscaled, unrotated
    r.WriteBD(1);
    r.WriteBD(1);
    r.WriteBD(0);
    if (v >= Version::R2000) {
        r.WriteBS(dim.attachment);
        r.WriteBS(dim.lineSpacingStyle);
        r.WriteBD(dim.lineSpacingFactor);
        r.WriteBD(dim.measurement);
    }
    if (v >= Version::R2007) {
        r.WriteB(false);
        r.WriteB(false); // arrows not flipped
        r.WriteB(false);
    }
    r.WriteRD2(P2(dim.insert));
    switch (kind) {
    case 0: // linear
    case 1: // aligned
        r.WriteBD3(P3(dim.defPoint2));
        r.WriteBD3(P3(dim.defPoint3));
        r.WriteBD3(P3(dim.defPoint));
        r.WriteBD(Rad(dim.oblique));
        if (kind == 0)
            r.WriteBD(Rad(dim.angle));
        break;
    case 2: // angular, two lines
        r.WriteRD2(P2(dim.defPoint5));
        r.WriteBD3(P3(dim.defPoint2));
        r.WriteBD3(P3(dim.defPoint3));
        r.WriteBD3(P3(dim.defPoint4));
        r.WriteBD3(P3(dim.defPoint));
        break;
    case 3: // diameter
        r.WriteBD3(P3(dim.defPoint4));
        r.WriteBD3(P3(dim.defPoint));
        r.WriteBD(dim.leaderLength);
        break;
    case 4: // radius
        r.WriteBD3(P3(dim.defPoint));
        r.WriteBD3(P3(dim.defPoint4));
        r.WriteBD(dim.leaderLength);
        break;
    case 5: // angular, three points
        r.WriteBD3(P3(dim.defPoint));
        r.WriteBD3(P3(dim.defPoint2));
        r.WriteBD3(P3(dim.defPoint3));
        r.WriteBD3(P3(dim.defPoint4));
        break;
    default: // ordinate
        r.WriteBD3(P3(dim.defPoint));
        r.WriteBD3(P3(dim.defPoint2));
        r.WriteBD3(P3(dim.defPoint3));
        r.WriteRC((dim.dimType & 64) ? 1 : 0);
    }
    j.w.Hd(5, j.ctx.FindOrStandard(RecordKind::DimStyle, dim.style));
    j.w.Hd(5, j.ctx.Find(RecordKind::Block, dim.blockName));
    j.End();
    return true;
}

void WriteSplineBody(EntityJob& j, const cad::Spline& s) {
    BitWriter& r = j.d();
    // Stored by its fit points where readers derive from them the control points it has
    // (as the file's own splines are stored); else by its control points.
    bool fit = !s.fitPoints.empty() && (s.controlPoints.empty() || FitGivesControls(s));
    if (!fit && !s.fitPoints.empty())
        j.result.notes.push_back("SPLINE fit points (the control points stand)");
    r.WriteBL(fit ? 2 : 1);
    if (j.v() >= Version::R2013) {
        r.WriteBL((fit ? 1 : 0) | ((s.flags & 1) ? 4 : 0));
        r.WriteBL(fit ? 0 : 15); // knot parameter: chord for fit points, else custom
    }
    r.WriteBL(s.degree);
    if (fit) {
        r.WriteBD(s.fitTolerance);
        r.WriteBD3(P3(s.startTangent));
        r.WriteBD3(P3(s.endTangent));
        r.WriteBL(int32_t(s.fitPoints.size()));
        for (const auto& p : s.fitPoints)
            r.WriteBD3(P3(p));
    } else {
        bool weighted = (s.flags & 4) || !s.weights.empty();
        r.WriteB(weighted);
        r.WriteB(s.flags & 1);
        r.WriteB(s.flags & 2);
        r.WriteBD(s.knotTolerance);
        r.WriteBD(s.controlTolerance);
        r.WriteBL(int32_t(s.knots.size()));
        r.WriteBL(int32_t(s.controlPoints.size()));
        r.WriteB(weighted);
        for (double k : s.knots)
            r.WriteBD(k);
        for (size_t i = 0; i < s.controlPoints.size(); ++i) {
            r.WriteBD3(P3(s.controlPoints[i]));
            if (weighted)
                r.WriteBD(i < s.weights.size() ? s.weights[i] : 1.0);
        }
    }
}

bool Encode(EntityJob& j, const cad::Spline& s) {
    j.Begin(36);
    WriteSplineBody(j, s);
    j.End();
    return true;
}

// The embedded object of a 2018 MTEXT: its DXF groups from 101 on, in their order.
struct EmbeddedMText {
    bool given = false;
    int attachment = 1;
    cad::Vec3 xAxis{1, 0, 0}, insert;
    double rectWidth = 0, rectHeight = 0, extentsWidth = 0, extentsHeight = 0;
    int columnType = 0;
    size_t columnCount = 0;
    double columnWidth = 0, gutter = 0;
    bool autoHeight = false, flowReversed = false;
    std::vector<double> heights;
};

EmbeddedMText EmbeddedMTextOf(const cad::Tags& extra) {
    EmbeddedMText c;
    auto at = std::find_if(extra.begin(), extra.end(), [](const Tag& t) { return t.code == 101; });
    if (at == extra.end())
        return c;
    c.given = true;
    for (++at; at != extra.end(); ++at) {
        const double x = at->AsDouble();
        switch (at->code) {
        case 70:
            c.attachment = int(x);
            break;
        case 10:
            c.xAxis.x = x;
            break;
        case 20:
            c.xAxis.y = x;
            break;
        case 30:
            c.xAxis.z = x;
            break;
        case 11:
            c.insert.x = x;
            break;
        case 21:
            c.insert.y = x;
            break;
        case 31:
            c.insert.z = x;
            break;
        case 40:
            c.rectWidth = x;
            break;
        case 41:
            c.rectHeight = x;
            break;
        case 42:
            c.extentsWidth = x;
            break;
        case 43:
            c.extentsHeight = x;
            break;
        case 71:
            c.columnType = int(x);
            break;
        case 72:
            c.columnCount = size_t(std::max(0.0, x));
            break;
        case 44:
            c.columnWidth = x;
            break;
        case 45:
            c.gutter = x;
            break;
        case 73:
            c.autoHeight = x != 0;
            break;
        case 74:
            c.flowReversed = x != 0;
            break;
        case 46:
            c.heights.push_back(x);
            break;
        default:
            break;
        }
    }
    return c;
}

bool Encode(EntityJob& j, const cad::MText& m) {
    j.Begin(44);
    BitWriter& r = j.d();
    Version v = j.v();
    cad::Vec3 x = m.xAxis;
    if (!m.hasXAxis) {
        // The rotation turns the entity's x axis about its normal.
        cad::Vec3 n = j.e.extrusion, ax = OcsXAxis(n);
        double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        cad::Vec3 z = len ? cad::Vec3{n.x / len, n.y / len, n.z / len} : cad::Vec3{0, 0, 1};
        cad::Vec3 ay{z.y * ax.z - z.z * ax.y, z.z * ax.x - z.x * ax.z, z.x * ax.y - z.y * ax.x};
        double c = std::cos(Rad(m.rotation)), s = std::sin(Rad(m.rotation));
        x = {ax.x * c + ay.x * s, ax.y * c + ay.y * s, ax.z * c + ay.z * s};
    }
    r.WriteBD3(P3(m.insert));
    r.WriteBD3(P3(j.e.extrusion));
    r.WriteBD3(P3(x));
    r.WriteBD(m.refWidth);
    // The MTEXT's own groups come before those of its embedded object (101 on).
    auto own = [&](int code, double def) {
        for (const Tag& t : j.e.extra) {
            if (t.code == 101)
                break;
            if (t.code == code)
                return t.AsDouble();
        }
        return def;
    };
    double rectHeight = own(46, 0);
    double extentsWidth = own(42, 0), extentsHeight = own(43, 0);
    if (v >= Version::R2007)
        r.WriteBD(rectHeight);
    r.WriteBD(m.height);
    r.WriteBS(m.attachment);
    r.WriteBS(m.drawingDirection);
    r.WriteBD(extentsHeight);
    r.WriteBD(extentsWidth);
    j.w.TV(m.value);
    j.w.Hd(5, j.ctx.FindOrStandard(RecordKind::TextStyle, m.style));
    if (v >= Version::R2000) {
        r.WriteBS(m.lineSpacingStyle);
        r.WriteBD(m.lineSpacingFactor);
        r.WriteB(false);
    }
    if (v >= Version::R2004) {
        // Background fill (1, 2 with the drawing's colour; 0x10 a frame from 2018).
        const int flags = int(own(90, 0)) & (v >= Version::R2018 ? 0x13 : 0x03);
        r.WriteBL(flags);
        if (flags & 0x11) {
            // The format keeps the scale whole (readers in the field read it so).
            const double scale = own(45, 1.5);
            r.WriteBL(int32_t(std::lround(scale)));
            if (scale != std::round(scale))
                j.result.notes.push_back("MTEXT background scale (whole numbers only)");
            Color c;
            c.index = int(own(63, 256));
            if (const double rgb = own(421, -1); rgb >= 0)
                c.rgb = int32_t(rgb);
            j.w.CMC(c);
            r.WriteBL(int32_t(own(441, 0)));
        }
    } else if (own(90, 0) != 0) {
        j.result.notes.push_back("MTEXT background fill");
    }
    if (v >= Version::R2018) {
        // Not annotative: the redundant copy of the placement follows, then the columns,
        // from the embedded object a 2018 source gives.
        const EmbeddedMText c = EmbeddedMTextOf(j.e.extra);
        r.WriteB(true);
        r.WriteBS(0);
        r.WriteB(true);
        j.w.Hd(5, j.ctx.Find(RecordKind::AppId, "ACAD"));
        r.WriteBL(c.given ? c.attachment : m.attachment);
        r.WriteBD3(P3(c.given ? c.xAxis : x));
        r.WriteBD3(P3(c.given ? c.insert : m.insert));
        r.WriteBD(c.given ? c.rectWidth : m.refWidth);
        r.WriteBD(c.given ? c.rectHeight : rectHeight);
        r.WriteBD(c.given ? c.extentsWidth : extentsWidth);
        r.WriteBD(c.given ? c.extentsHeight : extentsHeight);
        r.WriteBS(c.columnType);
        if (c.columnType != 0) {
            r.WriteBL(int32_t(std::max(c.columnCount, c.heights.size())));
            r.WriteBD(c.columnWidth);
            r.WriteBD(c.gutter);
            r.WriteB(c.autoHeight);
            r.WriteB(c.flowReversed);
            if (!c.autoHeight && c.columnType == 2)
                for (size_t i = 0; i < std::max(c.columnCount, c.heights.size()); ++i)
                    r.WriteBD(i < c.heights.size() ? c.heights[i] : 0.0);
        }
    }
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Leader& l) {
    if (l.vertices.empty())
        return j.Fail("LEADER (no vertices)");
    j.Begin(45);
    BitWriter& r = j.d();
    Version v = j.v();
    r.WriteB(false);
    r.WriteBS(l.creation);
    r.WriteBS(l.pathType);
    r.WriteBL(int32_t(l.vertices.size()));
    for (const auto& p : l.vertices)
        r.WriteBD3(P3(p));
    r.WriteBD3(P3(l.vertices.front())); // plane origin
    r.WriteBD3(P3(j.e.extrusion));
    r.WriteBD3(P3(l.horizontalDirection));
    r.WriteBD3(P3(l.blockOffset));
    if (v >= Version::R14)
        r.WriteBD3(P3(l.annotationOffset));
    if (v <= Version::R14)
        r.WriteBD(0); // gap at creation
    r.WriteBD(l.textHeight);
    r.WriteBD(l.textWidth);
    r.WriteB(l.hooklineDirection != 0);
    r.WriteB(l.arrowhead != 0);
    if (v <= Version::R14) {
        r.WriteBS(0); // arrowhead type
        r.WriteBD(0); // arrow size at creation
        r.WriteB(false);
        r.WriteB(false);
        r.WriteBS(0);
        r.WriteBS(0); // colour
        r.WriteB(false);
        r.WriteB(false);
    } else {
        r.WriteBS(0);
        r.WriteB(false);
        r.WriteB(false);
    }
    j.w.Hd(5, j.ctx.Written(l.annotation) ? l.annotation : 0);
    j.w.Hd(5, j.ctx.FindOrStandard(RecordKind::DimStyle, l.style));
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::MLine& m) {
    uint64_t style = j.ctx.Written(m.styleHandle)
                         ? m.styleHandle
                         : j.ctx.FindOrStandard(RecordKind::MLineStyle, m.styleName);
    int lines = m.elementCount;
    for (const auto& mv : m.vertices)
        lines = std::max(lines, int(mv.elementParams.size()));
    if (lines > 255) // the count is one byte
        return j.Fail("MLINE (more than 255 lines)");
    j.Begin(47);
    BitWriter& r = j.d();
    r.WriteBD(m.scale);
    r.WriteRC(uint8_t(m.justification));
    r.WriteBD3(P3(m.start));
    r.WriteBD3(P3(j.e.extrusion));
    r.WriteBS(m.flags);
    r.WriteRC(uint8_t(lines));
    r.WriteBS(int(m.vertices.size()));
    static const std::vector<double> kNone;
    for (const auto& mv : m.vertices) {
        r.WriteBD3(P3(mv.position));
        r.WriteBD3(P3(mv.direction));
        r.WriteBD3(P3(mv.miter));
        for (int k = 0; k < lines; ++k) {
            const auto& seg =
                size_t(k) < mv.elementParams.size() ? mv.elementParams[size_t(k)] : kNone;
            const auto& fill =
                size_t(k) < mv.areaFillParams.size() ? mv.areaFillParams[size_t(k)] : kNone;
            r.WriteBS(int(seg.size()));
            for (double d : seg)
                r.WriteBD(d);
            r.WriteBS(int(fill.size()));
            for (double d : fill)
                r.WriteBD(d);
        }
    }
    j.w.Hd(5, style);
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Hatch& h) {
    j.Begin(78);
    BitWriter& r = j.d();
    Version v = j.v();
    if (v >= Version::R2004) {
        // The gradient as its groups: 450 on, 452 one colour, 453 colours (463 value and
        // 421 colour each), 460 angle, 461 shift, 462 tint, 470 name.
        const cad::Tags& g = h.gradient;
        auto val = [&](int code, double def) {
            for (const auto& t : g)
                if (t.code == code)
                    return t.AsDouble();
            return def;
        };
        // Each colour: its value, its index (63, 256 when only the true colour is given)
        // and its true colour (421).
        struct GradientColour {
            double value = 0;
            int index = 256;
            int32_t rgb = 0;
        };
        std::vector<GradientColour> colours;
        std::string name;
        for (size_t i = 0; i < g.size(); ++i) {
            if (g[i].code == 463)
                colours.push_back({g[i].AsDouble()});
            else if (g[i].code == 63 && !colours.empty())
                colours.back().index = int(g[i].AsInt());
            else if (g[i].code == 421 && !colours.empty())
                colours.back().rgb = int32_t(g[i].AsInt());
            else if (g[i].code == 470)
                name = g[i].value;
        }
        bool grad = val(450, 0) != 0;
        r.WriteBL(grad ? int32_t(val(450, 0)) : 0);
        r.WriteBL(0);
        r.WriteBD(val(460, 0));
        r.WriteBD(val(461, 0));
        r.WriteBL(int32_t(val(452, 0)));
        r.WriteBD(val(462, 0));
        r.WriteBL(grad ? int32_t(colours.size()) : 0);
        if (grad)
            for (const GradientColour& c : colours) {
                r.WriteBD(c.value);
                // A true colour keeps its index in the short before it, as in WriteCMC.
                r.WriteBS(c.index > 0 && c.index < 256 ? c.index : 0);
                r.WriteBL(int32_t(0xC2000000u | (uint32_t(c.rgb) & 0xFFFFFF)));
                r.WriteRC(0);
            }
        j.w.TV(grad ? name : "");
    }
    r.WriteBD(h.elevation);
    r.WriteBD3(P3(j.e.extrusion));
    j.w.TV(h.pattern);
    r.WriteB(h.solid);
    // An association whose boundaries are all left out is no association (one the source
    // holds without boundaries stays as it is).
    bool anySource = false, anyWritten = false;
    for (const auto& path : h.paths)
        for (uint64_t src : path.sources) {
            anySource = true;
            anyWritten |= j.ctx.Written(src);
        }
    bool associative = h.associative && (anyWritten || !anySource);
    if (h.associative && !associative)
        j.result.notes.push_back("HATCH association (its boundaries are not written)");
    r.WriteB(associative);
    r.WriteBL(int32_t(h.paths.size()));
    bool anyDerived = false;
    std::vector<std::vector<uint64_t>> sources;
    for (const auto& path : h.paths) {
        r.WriteBL(path.flags);
        anyDerived |= (path.flags & 4) != 0;
        if (path.flags & 2) {
            bool bulges = false;
            for (const auto& lv : path.polyline)
                bulges |= lv.bulge != 0;
            r.WriteB(bulges);
            r.WriteB(path.closed);
            r.WriteBL(int32_t(path.polyline.size()));
            for (const auto& lv : path.polyline) {
                r.WriteRD2(Point2{lv.x, lv.y});
                if (bulges)
                    r.WriteBD(lv.bulge);
            }
        } else {
            r.WriteBL(int32_t(path.edges.size()));
            for (const auto& e : path.edges) {
                r.WriteRC(uint8_t(e.kind));
                switch (e.kind) {
                case cad::HatchEdge::LineEdge:
                    r.WriteRD2(P2(e.p1));
                    r.WriteRD2(P2(e.p2));
                    break;
                case cad::HatchEdge::ArcEdge:
                case cad::HatchEdge::EllipseEdge:
                    r.WriteRD2(P2(e.p1));
                    if (e.kind == cad::HatchEdge::EllipseEdge)
                        r.WriteRD2(P2(e.p2));
                    r.WriteBD(e.radius);
                    r.WriteBD(Rad(e.startAngle));
                    r.WriteBD(Rad(e.endAngle));
                    r.WriteB(e.ccw);
                    break;
                case cad::HatchEdge::SplineEdge: {
                    const cad::Spline& s = e.spline;
                    bool rational = (s.flags & 4) || !s.weights.empty();
                    r.WriteBL(s.degree);
                    r.WriteB(rational);
                    r.WriteB(s.flags & 2);
                    r.WriteBL(int32_t(s.knots.size()));
                    r.WriteBL(int32_t(s.controlPoints.size()));
                    for (double k : s.knots)
                        r.WriteBD(k);
                    for (size_t i = 0; i < s.controlPoints.size(); ++i) {
                        r.WriteRD2(P2(s.controlPoints[i]));
                        if (rational)
                            r.WriteBD(i < s.weights.size() ? s.weights[i] : 1.0);
                    }
                    if (v >= Version::R2010) {
                        r.WriteBL(int32_t(s.fitPoints.size()));
                        for (const auto& p : s.fitPoints)
                            r.WriteRD2(P2(p));
                        if (!s.fitPoints.empty()) {
                            r.WriteRD2(P2(s.startTangent));
                            r.WriteRD2(P2(s.endTangent));
                        }
                    }
                    break;
                }
                }
            }
        }
        std::vector<uint64_t> src;
        for (uint64_t s : path.sources)
            if (j.ctx.Written(s))
                src.push_back(s);
        r.WriteBL(int32_t(src.size()));
        sources.push_back(std::move(src));
    }
    r.WriteBS(h.style);
    r.WriteBS(h.patternType);
    if (!h.solid) {
        r.WriteBD(Rad(h.patternAngle));
        r.WriteBD(h.patternScale);
        r.WriteB(h.doubleHatch);
        r.WriteBS(int(h.patternLines.size()));
        for (const auto& pl : h.patternLines) {
            r.WriteBD(Rad(pl.angle));
            r.WriteBD2(P2(pl.base));
            r.WriteBD2(P2(pl.offset));
            r.WriteBS(int(pl.dashes.size()));
            for (double d : pl.dashes)
                r.WriteBD(d);
        }
    }
    if (anyDerived)
        r.WriteBD(ExtraValue(j.e, 47, 0)); // pixel size
    r.WriteBL(int32_t(h.seeds.size()));
    for (const auto& s : h.seeds)
        r.WriteRD2(P2(s));
    for (const auto& src : sources)
        for (uint64_t s : src)
            j.w.Hd(4, s);
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Viewport& vp) {
    Version v = j.v();
    bool hasMview = false;
    for (const auto& t : j.e.xdata)
        hasMview |= t.code == 1000 && t.value == "MVIEW";
    if (v < Version::R2000 && !hasMview) {
        // R13/R14 keep the view in extended data, as R12 does.
        cad::Entity props = PartProperties(j.e);
        props.appData = j.e.appData;
        props.xdata = cad::ViewportViewXdata(vp, j.e.xdata);
        j.BeginPart(34, j.e.handle, props, j.place);
    } else {
        j.Begin(34);
    }
    BitWriter& r = j.d();
    r.WriteBD3(P3(vp.center));
    r.WriteBD(vp.width);
    r.WriteBD(vp.height);
    if (v < Version::R2000) {
        j.w.Hd(5, 0); // viewport entity header
        j.End();
        return true;
    }
    ViewGroups g{vp.view};
    r.WriteBD3(g.P3(17, {0, 0, 0}));
    r.WriteBD3(g.P3(16, {0, 0, 1}));
    r.WriteBD(Rad(g.D(51, 0)));
    r.WriteBD(g.D(45, vp.height));
    r.WriteBD(g.D(42, 50));
    r.WriteBD(g.D(43, 0));
    r.WriteBD(g.D(44, 0));
    r.WriteBD(Rad(g.D(50, 0)));
    r.WriteRD2(g.P2(12, vp.center.x, vp.center.y));
    r.WriteRD2(g.P2(13, 0, 0));
    r.WriteRD2(g.P2(14, 10, 10));
    r.WriteRD2(g.P2(15, 10, 10));
    r.WriteBS(g.I(72, 100));
    if (v >= Version::R2007)
        r.WriteBS(g.I(61, 5));
    std::vector<uint64_t> frozen;
    for (const auto& t : vp.view)
        if (t.code == 341)
            if (uint64_t h = cad::ParseHandle(t.value); j.ctx.Written(h))
                frozen.push_back(h);
    r.WriteBL(int32_t(frozen.size()));
    r.WriteBL(g.I(90, 0));
    j.w.TV(g.S(1));
    r.WriteRC(uint8_t(g.I(281, 0)));
    r.WriteB(g.I(74, 0) != 0);
    r.WriteB(g.I(71, 1) != 0);
    r.WriteBD3(g.P3(110, {0, 0, 0}));
    r.WriteBD3(g.P3(111, {1, 0, 0}));
    r.WriteBD3(g.P3(112, {0, 1, 0}));
    r.WriteBD(g.D(146, 0));
    r.WriteBS(g.I(79, 0));
    if (v >= Version::R2004)
        r.WriteBS(g.I(170, 0));
    if (v >= Version::R2007) {
        r.WriteB(g.I(292, 1) != 0);
        r.WriteRC(uint8_t(g.I(282, 1)));
        r.WriteBD(g.D(141, 0));
        r.WriteBD(g.D(142, 0));
        Color ambient;
        ambient.index = g.I(63, 250);
        j.w.CMC(ambient);
    }
    for (uint64_t h : frozen)
        j.w.Hd(v >= Version::R2004 ? 4 : 5, h);
    uint64_t clip = cad::ParseHandle(g.S(340));
    j.w.Hd(4, j.ctx.Written(clip) ? clip : 0);
    if (v == Version::R2000)
        j.w.Hd(5, 0); // viewport entity header
    j.w.Hd(5, 0);     // named UCS
    j.w.Hd(5, 0);     // base UCS
    if (v >= Version::R2007) {
        j.w.Hd(4, 0); // background
        const uint64_t style = cad::ParseHandle(g.S(348));
        j.w.Hd(5, j.ctx.Written(style) ? style : 0); // visual style
        j.w.Hd(4, 0);                                // shade plot
        j.w.Hd(3, 0);                                // sun
    }
    j.End();
    return true;
}

bool Encode(EntityJob& j, const cad::Image& im) {
    return WriteRaster(j, "IMAGE", im);
}

bool Encode(EntityJob& j, const cad::Wipeout& wo) {
    return WriteRaster(j, "WIPEOUT", wo);
}

} // namespace cad::dwg
