// Polylines (light, old-style, meshes, polyfaces), leaders and multilines.
#include "Curves.h"
#include "Walker.h"
#include <cmath>

namespace cadrender {

namespace {
bool UniformWidth(const std::vector<cad::LwVertex>& v, bool closed, double& width) {
    size_t segs = closed ? v.size() : v.size() - 1;
    width = -1;
    for (size_t i = 0; i < segs; ++i) {
        if (v[i].startWidth != v[i].endWidth)
            return false;
        if (width < 0)
            width = v[i].startWidth;
        else if (width != v[i].startWidth)
            return false;
    }
    return true;
}
} // namespace

void Walker::DrawLwPolyline(const cad::LwPolyline& pl, const Props& p, const Xform& ocs) {
    if (pl.vertices.empty())
        return;
    std::vector<cad::LwVertex> v = pl.vertices;
    for (auto& q : v)
        if (pl.constantWidth > 0 && q.startWidth == 0 && q.endWidth == 0)
            q.startWidth = q.endWidth = pl.constantWidth;
    DrawWideSegments(v, pl.Closed(), p, ocs);
}

void Walker::DrawWideSegments(const std::vector<cad::LwVertex>& v, bool closed, const Props& p,
                              const Xform& ocs) {
    if (v.empty())
        return;
    const Affine2 map = ocs.PlanAffine();
    closed = closed && v.size() > 1; // two vertices with bulges close into a ring (a donut)
    double width = 0;
    bool uniform = v.size() < 2 || UniformWidth(v, closed, width);
    if (uniform) {
        Path path;
        path.MoveTo(map.Apply({v[0].x, v[0].y}));
        if (v.size() == 1)
            path.LineTo(map.Apply({v[0].x, v[0].y}));
        size_t segs = closed ? v.size() : v.size() - 1;
        for (size_t i = 0; i < segs; ++i) {
            const auto& a = v[i];
            const auto& b = v[(i + 1) % v.size()];
            if (closed && i + 1 == v.size()) {
                AppendBulge(path, map, {a.x, a.y}, {b.x, b.y}, a.bulge);
                path.Close();
            } else {
                AppendBulge(path, map, {a.x, a.y}, {b.x, b.y}, a.bulge);
            }
        }
        Stroke s = StrokeFor(p, ocs);
        if (width > 0 && std::isfinite(width)) {
            s.width = width * map.Scale();
            s.widthInDrawingUnits = true;
        }
        m_out.StrokePath(path, s);
        return;
    }
    // Tapering segments: each one a filled band around its centre line.
    size_t segs = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        std::vector<Vec2> centre{{a.x, a.y}};
        SampleBulge(centre, {a.x, a.y}, {b.x, b.y}, a.bulge);
        if (a.startWidth <= 0 && a.endWidth <= 0) {
            Path path;
            for (Vec2 q : centre)
                path.LineTo(map.Apply(q));
            Emit(path, p, ocs);
            continue;
        }
        std::vector<Vec2> left, right;
        double total = 0;
        std::vector<double> along{0};
        for (size_t k = 1; k < centre.size(); ++k)
            along.push_back(total += Length(centre[k] - centre[k - 1]));
        if (total <= 0)
            continue;
        for (size_t k = 0; k < centre.size(); ++k) {
            Vec2 d = k + 1 < centre.size() ? centre[k + 1] - centre[k] : centre[k] - centre[k - 1];
            double l = Length(d);
            if (l <= 0)
                continue;
            Vec2 n{-d.y / l, d.x / l};
            double w = (a.startWidth + (a.endWidth - a.startWidth) * along[k] / total) / 2;
            left.push_back(map.Apply(centre[k] + n * w));
            right.push_back(map.Apply(centre[k] - n * w));
        }
        Path band;
        for (Vec2 q : left)
            band.LineTo(q);
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            band.LineTo(*it);
        band.Close();
        Fill(band, p);
    }
}

void Walker::DrawPolyline(const cad::Polyline& pl, const Props& p, const Xform& xf,
                          const cad::Entity& e) {
    const auto& vs = pl.vertices;
    if (vs.empty())
        return;
    if (pl.flags & 16) { // polygon mesh: M rows of N vertices
        int m = pl.meshM, n = pl.meshN;
        if (m < 1 || n < 1 || size_t(m) * size_t(n) > vs.size())
            return;
        Path path;
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < n; ++j)
                path.LineTo(xf.Plan(vs[i * n + j].position));
            if (pl.flags & 32)
                path.LineTo(xf.Plan(vs[i * n].position));
            path.Close();
        }
        for (int j = 0; j < n; ++j) {
            path.MoveTo(xf.Plan(vs[j].position));
            for (int i = 1; i < m; ++i)
                path.LineTo(xf.Plan(vs[i * n + j].position));
            if (pl.flags & 1)
                path.LineTo(xf.Plan(vs[j].position));
        }
        Emit(path, p, xf);
        return;
    }
    if (pl.flags & 64) { // polyface: position vertices, then face records
        std::vector<cad::Vec3> points;
        for (const auto& v : vs)
            if (!(v.flags & 128) || (v.flags & 64))
                points.push_back(v.position);
        Path path;
        for (const auto& v : vs) {
            if (!(v.flags & 128) || (v.flags & 64))
                continue;
            int count = 0;
            for (int idx : v.faceIndices)
                count += idx != 0;
            for (int k = 0; k < count; ++k) {
                int a = v.faceIndices[k], b = v.faceIndices[(k + 1) % count];
                if (a <= 0)
                    continue; // negative: invisible edge
                size_t ia = size_t(std::abs(a)) - 1, ib = size_t(std::abs(b)) - 1;
                if (ia >= points.size() || ib >= points.size())
                    continue;
                path.MoveTo(xf.Plan(points[ia]));
                path.LineTo(xf.Plan(points[ib]));
            }
        }
        Emit(path, p, xf);
        return;
    }
    bool splineFit = pl.flags & 4;
    auto shown = [&](const cad::Vertex& v) { return !(splineFit && (v.flags & 16)); };
    if (pl.flags & 8) { // 3D polyline
        std::vector<Vec2> pts;
        for (const auto& v : vs)
            if (shown(v))
                pts.push_back(xf.Plan(v.position));
        Path path;
        path.Polyline(pts, pl.Closed() && pts.size() > 2);
        Emit(path, p, xf);
        return;
    }
    std::vector<cad::LwVertex> lv;
    for (const auto& v : vs) {
        if (!shown(v))
            continue;
        cad::LwVertex q{v.position.x, v.position.y, v.startWidth, v.endWidth,
                        splineFit ? 0 : v.bulge};
        if (q.startWidth == 0 && q.endWidth == 0) {
            q.startWidth = pl.startWidth;
            q.endWidth = pl.endWidth;
        }
        lv.push_back(q);
    }
    DrawWideSegments(lv, pl.Closed(), p,
                     xf * Xform::Ocs(e.extrusion) * Xform::Translate({0, 0, pl.elevation}));
}

double Walker::DimArrowSize(const std::string& dimStyle) const {
    auto header = [&](const char* name, double fallback) {
        const cad::HeaderVar* v = m_d.FindHeader(name);
        double x = v && !v->values.empty() ? v->values.front().AsDouble() : fallback;
        return std::isfinite(x) && x > 0 ? x : fallback;
    };
    double size = header("$DIMASZ", 0.18), scale = header("$DIMSCALE", 1);
    if (const cad::DimStyle* s = m_d.tables.dimstyles.Find(dimStyle)) {
        for (const auto& t : s->extra) {
            double x = t.AsDouble();
            if (!(std::isfinite(x) && x > 0))
                continue;
            if (t.code == 41)
                size = x;
            if (t.code == 40)
                scale = x;
        }
    }
    return size * scale;
}

void Walker::DrawLeader(const cad::Leader& l, const Props& p, const Xform& xf) {
    DrawLeaderPath(l, p, xf, DimArrowSize(l.style));
}

void Walker::DrawLeaderPath(const cad::Leader& l, const Props& p, const Xform& xf,
                            double arrowSize) {
    if (l.vertices.size() < 2)
        return;
    // A spline leader runs smoothly through its vertices; its arrowhead still
    // points along the first of them.
    std::vector<Vec2> line;
    for (const auto& v : l.pathType == 1 ? SmoothThrough(l.vertices) : l.vertices)
        line.push_back(xf.Plan(v));
    Path path;
    path.Polyline(line, false);
    Emit(path, p, xf);
    if (l.arrowhead != 1)
        return;
    const Vec2 pts[2] = {xf.Plan(l.vertices[0]), xf.Plan(l.vertices[1])};
    Vec2 tip = pts[0], d = pts[0] - pts[1];
    double len = Length(d);
    double size = arrowSize * xf.PlanAffine().Scale();
    if (len <= 0 || !(size > 0) || size > len * 2)
        return;
    d = d * (1 / len);
    Vec2 n{-d.y, d.x};
    Vec2 base = tip - d * size;
    Path head;
    head.Polyline({tip, base + n * (size / 6), base - n * (size / 6)}, true);
    Fill(head, p);
}

void Walker::DrawMLine(const cad::MLine& ml, const Props& p, const Xform& xf) {
    if (ml.vertices.size() < 2)
        return;
    size_t elements = 0;
    for (const auto& v : ml.vertices)
        elements = std::max(elements, v.elementParams.size());
    Path path;
    for (size_t e = 0; e < elements; ++e) {
        std::vector<Vec2> pts;
        for (const auto& v : ml.vertices) {
            double off = e < v.elementParams.size() && !v.elementParams[e].empty()
                             ? v.elementParams[e][0]
                             : 0;
            pts.push_back(xf.Plan({v.position.x + v.miter.x * off, v.position.y + v.miter.y * off,
                                   v.position.z + v.miter.z * off}));
        }
        path.Polyline(pts, (ml.flags & 2) != 0);
    }
    Emit(path, p, xf);
}

} // namespace cadrender
