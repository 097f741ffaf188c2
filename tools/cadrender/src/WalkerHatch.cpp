// HATCH: boundary loops, solid fills and pattern lines clipped to the loops.
#include "Curves.h"
#include "HatchGradient.h"
#include "Walker.h"
#include <algorithm>
#include <cmath>

namespace cadrender {

namespace {
using Loop = std::vector<Vec2>;

void Push(Loop& loop, Vec2 p) {
    if (loop.empty() || Length(p - loop.back()) > 1e-12)
        loop.push_back(p);
}

// Angles of an arc or ellipse edge (degrees as stored) as a sweep in radians;
// clockwise edges store the complements of their angles. False for angles not finite.
bool EdgeSweep(const cad::HatchEdge& e, double& a0, double& a1) {
    a0 = Radians(e.startAngle);
    a1 = Radians(e.endAngle);
    if (e.ccw)
        return CcwSweep(a0, a1);
    a0 = -a0;
    a1 = -a1;
    return CcwSweep(a1, a0); // clockwise from a0 down to a1
}

Loop PathLoop(const cad::HatchPath& path) {
    Loop loop;
    if (path.IsPolyline()) {
        const auto& v = path.polyline;
        for (size_t i = 0; i < v.size(); ++i) {
            Push(loop, {v[i].x, v[i].y});
            if (i + 1 < v.size() || path.closed) {
                const auto& b = v[(i + 1) % v.size()];
                std::vector<Vec2> pts;
                SampleBulge(pts, {v[i].x, v[i].y}, {b.x, b.y}, v[i].bulge);
                for (Vec2 q : pts)
                    Push(loop, q);
            }
        }
        return loop;
    }
    for (const auto& e : path.edges) {
        switch (e.kind) {
        case cad::HatchEdge::LineEdge:
            Push(loop, {e.p1.x, e.p1.y});
            Push(loop, {e.p2.x, e.p2.y});
            break;
        case cad::HatchEdge::ArcEdge: {
            double a0, a1;
            if (!EdgeSweep(e, a0, a1))
                break;
            std::vector<Vec2> pts;
            SampleEllipse(pts, {e.p1.x, e.p1.y}, {e.radius, 0}, 1, a0, a1);
            for (Vec2 q : pts)
                Push(loop, q);
            break;
        }
        case cad::HatchEdge::EllipseEdge: {
            double a0, a1;
            if (!EdgeSweep(e, a0, a1))
                break;
            std::vector<Vec2> pts;
            SampleEllipse(pts, {e.p1.x, e.p1.y}, {e.p2.x, e.p2.y}, e.radius > 0 ? e.radius : 1, a0,
                          a1);
            for (Vec2 q : pts)
                Push(loop, q);
            break;
        }
        case cad::HatchEdge::SplineEdge:
            for (const auto& q : SampleSpline(e.spline))
                Push(loop, {q.x, q.y});
            break;
        }
    }
    return loop;
}

constexpr size_t kMaxPatternLines = 20000;
constexpr size_t kMaxDashes = 400000;
constexpr double kMaxCrossingTests = 3e7; // lines x boundary edges: beyond it a fill is kinder

// Pattern lines clipped to the loops (even-odd), as dash segments in loop
// coordinates. False when the pattern is too dense to draw line by line.
bool PatternSegments(const cad::Hatch& h, const std::vector<Loop>& loops,
                     std::vector<std::pair<Vec2, Vec2>>& out) {
    Box bb;
    for (const auto& l : loops)
        for (Vec2 q : l)
            bb.Add(q);
    if (!bb.Valid())
        return true;
    const Vec2 corners[4] = {
        {bb.minX, bb.minY}, {bb.maxX, bb.minY}, {bb.minX, bb.maxY}, {bb.maxX, bb.maxY}};
    size_t dashes = 0, edges = 0;
    for (const auto& l : loops)
        edges += l.size();
    double tests = 0;
    std::vector<double> cuts;
    for (const auto& pl : h.patternLines) {
        double a = Radians(pl.angle);
        Vec2 u{std::cos(a), std::sin(a)}, n{-u.y, u.x};
        Vec2 base{pl.base.x, pl.base.y}, off{pl.offset.x, pl.offset.y};
        double dn = Dot(off, n);
        double smin = INFINITY, smax = -INFINITY;
        for (Vec2 c : corners) {
            double s = Dot(c - base, n);
            smin = std::min(smin, s);
            smax = std::max(smax, s);
        }
        long long k0 = 0, k1 = 0;
        if (std::abs(dn) > 1e-12 * std::max(1.0, bb.Width() + bb.Height())) {
            double ka = smin / dn, kb = smax / dn;
            if (ka > kb)
                std::swap(ka, kb);
            if (!(kb - ka <= double(kMaxPatternLines))) // NaN too
                return false;
            tests += (kb - ka + 1) * double(edges);
            if (tests > kMaxCrossingTests)
                return false;
            k0 = (long long)std::floor(ka);
            k1 = (long long)std::ceil(kb);
        }
        double period = 0;
        for (double d : pl.dashes)
            period += std::abs(d);
        for (long long k = k0; k <= k1; ++k) {
            Vec2 o = base + off * double(k);
            cuts.clear();
            for (const auto& l : loops) {
                for (size_t i = 0; i < l.size(); ++i) {
                    Vec2 p = l[i], q = l[(i + 1) % l.size()];
                    double dp = Dot(p - o, n), dq = Dot(q - o, n);
                    if ((dp > 0) == (dq > 0))
                        continue;
                    double tp = Dot(p - o, u), tq = Dot(q - o, u);
                    cuts.push_back(tp + (tq - tp) * dp / (dp - dq));
                }
            }
            std::sort(cuts.begin(), cuts.end());
            for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
                double t0 = cuts[i], t1 = cuts[i + 1];
                if (pl.dashes.empty() || period <= 0) {
                    out.push_back({o + u * t0, o + u * t1});
                    if (++dashes > kMaxDashes)
                        return false;
                    continue;
                }
                // Steps of a tiny period on a long span never end (or never advance).
                if (!((t1 - t0) / period <= double(kMaxDashes)) || std::abs(t0) / period > 1e15)
                    return false;
                double pos = std::floor(t0 / period) * period;
                while (pos < t1) {
                    for (double d : pl.dashes) {
                        double len = std::abs(d);
                        if (d >= 0) {
                            double a0 = std::max(pos, t0), a1 = std::min(pos + len, t1);
                            if (a1 >= a0 && pos + len >= t0 && pos <= t1) {
                                out.push_back({o + u * a0, o + u * a1});
                                if (++dashes > kMaxDashes)
                                    return false;
                            }
                        }
                        pos += len;
                    }
                }
            }
        }
    }
    return true;
}
} // namespace

void Walker::DrawHatch(const cad::Hatch& h, const Props& p, const Xform& ocs) {
    std::vector<Loop> loops;
    for (const auto& path : h.paths) {
        Loop l = PathLoop(path);
        if (l.size() >= 3)
            loops.push_back(std::move(l));
    }
    if (loops.empty())
        return;
    const Affine2 map = ocs.PlanAffine();
    Path area;
    for (const auto& l : loops) {
        std::vector<Vec2> pts;
        for (Vec2 q : l)
            pts.push_back(map.Apply(q));
        area.Polyline(pts, true);
    }
    auto fill = [&](const Props& how) { Fill(area, how); };
    // A gradient fill blends its colours across the loops, clipped to them.
    if (const auto spec = ParseGradient(h.gradient)) {
        auto rgb = [&](const cad::Color& c) {
            Props q = p;
            q.color = c;
            return ColorOf(q);
        };
        const Rgb first = rgb(spec->colors[0]);
        const Rgb second = spec->oneColor ? TintOf(first, spec->tint) : rgb(spec->colors[1]);
        std::vector<Vec2> all;
        for (const auto& l : loops)
            all.insert(all.end(), l.begin(), l.end());
        m_out.FillGradient(area, PlaceGradient(*spec, first, second, all, map));
        return;
    }
    if (h.solid || h.patternLines.empty()) {
        if (h.solid)
            fill(p);
        return;
    }
    std::vector<std::pair<Vec2, Vec2>> segs;
    if (!PatternSegments(h, loops, segs)) {
        fill(p);
        return;
    }
    Path lines;
    for (const auto& [a, b] : segs) {
        lines.MoveTo(map.Apply(a));
        lines.LineTo(map.Apply(b));
    }
    Stroke s = StrokeFor(p, ocs);
    s.dashes.clear();
    if (!lines.Empty())
        m_out.StrokePath(lines, s);
}

} // namespace cadrender
