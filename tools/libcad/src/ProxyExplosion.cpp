#include "ProxyExplosion.h"

#include "cad/proxy/ProxyEntity.h"
#include "cad/proxy/ProxyGraphics.h"

#include <algorithm>
#include <cmath>

namespace cad {

namespace {

using proxy::Primitive;

constexpr double kPi = 3.141592653589793;
constexpr double kDegPerRad = 180 / kPi;

// The entity's properties, changed by what the graphics set before a primitive;
// indices outside the tables leave the entity's own.
Entity PropertiesFor(const Entity& e, const proxy::Traits& t, const HandleNames& names,
                     bool first) {
    Entity p = WithPropertiesOf(e, first);
    if (t.layer >= 0 && std::size_t(t.layer) < names.layers.size())
        p.layer = names.layers[std::size_t(t.layer)];
    if (t.linetype >= 0 && std::size_t(t.linetype) < names.linetypes.size())
        p.linetype = names.linetypes[std::size_t(t.linetype)];
    if (t.rgb >= 0)
        p.color =
            Color::Rgb(std::uint8_t(t.rgb >> 16), std::uint8_t(t.rgb >> 8), std::uint8_t(t.rgb));
    else if (t.aci > 0 && t.aci < 256)
        p.color = Color::Index(t.aci);
    else if (t.aci == 256 && t.layer >= 0 && std::size_t(t.layer) < names.layers.size())
        p.color = Color::Index(Color::ByLayer); // the colour of the layer it is put on
    if (t.lineweight >= 0)
        p.lineweight = t.lineweight;
    return p;
}

bool Flat(const std::vector<Vec3>& pts) {
    for (const Vec3& p : pts)
        if (std::fabs(p.z - pts.front().z) > 1e-9)
            return false;
    return true;
}

// A LINE for two points, else a POLYLINE (3D when its points leave the plane of the first).
EntityData Path(const std::vector<Vec3>& pts, const std::vector<double>& bulges, bool closed) {
    if (pts.size() == 2 && !closed && bulges.empty())
        return Line{pts[0], pts[1]};
    const bool flat = Flat(pts);
    Polyline p;
    p.flags = (closed ? 1 : 0) | (flat ? 0 : 8);
    p.elevation = flat ? pts.front().z : 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vertex v;
        v.position = pts[i];
        v.flags = flat ? 0 : 32;
        if (flat && i < bulges.size())
            v.bulge = bulges[i];
        p.vertices.push_back(v);
    }
    return p;
}

Vec3 ArcPoint(const Primitive& a, double t) {
    return a.center + a.u * std::cos(t) + a.v * std::sin(t);
}

// center + u cos t + v sin t: a CIRCLE or ARC when round in the plan, an ELLIPSE when u
// and v are its axes, else (a skewed parametrisation) a polyline along it.
void AddArc(std::vector<EntityData>& out, Primitive a, Vec3& extrusion) {
    if (a.sweep < 0) {
        a.v = a.v * -1;
        a.sweep = -a.sweep;
    }
    const bool full = a.sweep >= 2 * kPi - 1e-12;
    const double ru = Length(a.u), rv = Length(a.v);
    if (ru <= 0 || rv <= 0)
        return;
    const Vec3 n = Unit(Cross(a.u, a.v));
    const double scale = std::max(ru, rv);
    if (std::fabs(Dot(a.u, a.v)) > 1e-9 * scale * scale) {
        std::vector<Vec3> pts;
        const int segments = std::max(8, int(std::ceil(a.sweep / (2 * kPi) * 96)));
        for (int i = 0; i <= segments; ++i)
            pts.push_back(ArcPoint(a, a.sweep * i / segments));
        out.push_back(Path(pts, {}, false));
    } else if (std::fabs(ru - rv) <= 1e-9 * scale && std::fabs(n.z) > 1 - 1e-12) {
        // Seen from below (clockwise in the plan) the same arc runs back from u's angle.
        const double along = std::atan2(a.u.y, a.u.x) * kDegPerRad;
        const double from = n.z > 0 ? along : along - a.sweep * kDegPerRad;
        const double start = std::fmod(std::fmod(from, 360) + 360, 360);
        if (full)
            out.push_back(Circle{a.center, ru});
        else
            out.push_back(Arc{a.center, ru, start, std::fmod(start + a.sweep * kDegPerRad, 360)});
    } else {
        // The major axis along u, or along v with the parameter a quarter turn back.
        Ellipse el;
        el.center = a.center;
        const bool alongU = ru >= rv;
        el.majorAxis = alongU ? a.u : a.v;
        el.ratio = alongU ? rv / ru : ru / rv;
        // Parameters within one turn; an end below the start wraps through zero.
        if (!full) {
            el.startParam = alongU ? 0 : 1.5 * kPi;
            el.endParam = el.startParam + a.sweep;
            if (el.endParam > 2 * kPi)
                el.endParam -= 2 * kPi;
        }
        extrusion = n;
        out.push_back(el);
    }
    if (full || a.arcType == 0)
        return;
    const Vec3 start = ArcPoint(a, 0), end = ArcPoint(a, a.sweep);
    if (a.arcType == 1) {
        out.push_back(Line{end, a.center});
        out.push_back(Line{a.center, start});
    } else {
        out.push_back(Line{end, start});
    }
}

// A face as 3DFACEs: four corners or fewer as one, more as a fan of triangles whose
// inner edges are invisible.
void AddFace(std::vector<EntityData>& out, const std::vector<Vec3>& loop) {
    if (loop.size() < 3)
        return;
    if (loop.size() <= 4) {
        Face3D f;
        f.corners = {loop[0], loop[1], loop[2], loop[loop.size() - 1]};
        out.push_back(f);
        return;
    }
    for (std::size_t j = 1; j + 1 < loop.size(); ++j) {
        Face3D f;
        f.corners = {loop[0], loop[j], loop[j + 1], loop[j + 1]};
        // Edges 1..4 are bits 1, 2, 4, 8; a triangle's fourth edge closes it. Only the
        // first triangle's first and the last one's closing edge are the loop's.
        f.invisibleEdges = (j == 1 ? 0 : 1) | (j + 2 == loop.size() ? 0 : 8);
        out.push_back(f);
    }
}

Text TextOf(const Primitive& p) {
    Text t;
    t.insert = p.center;
    t.height = p.height;
    t.widthFactor = p.widthFactor > 0 ? p.widthFactor : 1;
    t.rotation = std::atan2(p.direction.y, p.direction.x) * kDegPerRad;
    t.oblique = p.oblique * kDegPerRad;
    t.value = p.text;
    return t;
}

std::vector<EntityData> PrimitiveParts(const Primitive& p, Vec3& extrusion) {
    std::vector<EntityData> out;
    switch (p.kind) {
    case Primitive::Kind::Polyline:
        if (p.points.size() >= 2)
            out.push_back(Path(p.points, p.bulges, p.closed));
        break;
    case Primitive::Kind::Polygon:
        if (p.traits.fill && (p.points.size() == 3 || p.points.size() == 4)) {
            Solid s; // corners zig-zag: the third is across from the second
            const std::size_t n = p.points.size();
            s.corners = {p.points[0], p.points[1], p.points[n - 1], p.points[2]};
            out.push_back(s);
        } else if (p.points.size() >= 2) {
            out.push_back(Path(p.points, {}, true));
        }
        break;
    case Primitive::Kind::Arc:
        AddArc(out, p, extrusion);
        break;
    case Primitive::Kind::Text:
        if (!p.text.empty() && p.height > 0)
            out.push_back(TextOf(p));
        break;
    case Primitive::Kind::XLine:
    case Primitive::Kind::Ray:
        if (p.points.size() >= 2 && !(p.points[0] == p.points[1])) {
            const Vec3 dir = Unit(p.points[1] - p.points[0]);
            if (p.kind == Primitive::Kind::XLine)
                out.push_back(XLine{p.points[0], dir});
            else
                out.push_back(Ray{p.points[0], dir});
        }
        break;
    case Primitive::Kind::Mesh:
        for (int r = 0; r + 1 < p.rows; ++r)
            for (int c = 0; c + 1 < p.columns; ++c) {
                auto at = [&](int i, int j) { return p.points[std::size_t(i * p.columns + j)]; };
                AddFace(out, {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)});
            }
        break;
    case Primitive::Kind::Clip:
    case Primitive::Kind::Unclip:
        break; // entities cannot be clipped (ClipsItsGraphics)
    case Primitive::Kind::Shell:
        for (std::size_t i = 0; i < p.faces.size();) {
            const int n = p.faces[i++];
            std::vector<Vec3> loop;
            for (int k = 0; k < std::abs(n) && i < p.faces.size(); ++k, ++i)
                if (std::size_t(p.faces[i]) < p.points.size())
                    loop.push_back(p.points[std::size_t(p.faces[i])]);
            AddFace(out, loop);
        }
        break;
    }
    return out;
}

} // namespace

std::vector<Entity> ProxyParts(const Entity& e, const UnknownEntity& u, const HandleNames& names) {
    proxy::ProxyEntity p;
    std::string problem;
    proxy::FromGroups(u.tags, p, problem); // damaged groups: the graphics that could be read
    const proxy::Graphics g = proxy::DecodeGraphics(p.graphics, names.codepage);
    std::vector<Entity> out;
    for (const Primitive& prim : g.primitives) {
        Vec3 extrusion{0, 0, 1};
        for (EntityData& d : PrimitiveParts(prim, extrusion)) {
            Entity part = PropertiesFor(e, prim.traits, names, out.empty());
            if (std::holds_alternative<Ellipse>(d))
                part.extrusion = extrusion;
            part.data = std::move(d);
            out.push_back(std::move(part));
        }
    }
    return out;
}

bool ClipsItsGraphics(const UnknownEntity& u, const HandleNames& names) {
    proxy::ProxyEntity p;
    std::string problem;
    proxy::FromGroups(u.tags, p, problem);
    const proxy::Graphics g = proxy::DecodeGraphics(p.graphics, names.codepage);
    return std::any_of(g.primitives.begin(), g.primitives.end(),
                       [](const Primitive& q) { return q.kind == Primitive::Kind::Clip; });
}

} // namespace cad
