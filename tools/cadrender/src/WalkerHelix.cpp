// HELIX: its spline (the AcDbSpline groups), or, when a source gives none, the
// helix its axis, start point, radius, turns and handedness describe.
#include "Walker.h"
#include <algorithm>
#include <cmath>

namespace cadrender {

namespace {
struct HelixData {
    cad::Spline spline;
    cad::Vec3 base, start, axis{0, 0, 1};
    double radius = 0, turns = 0, turnHeight = 0;
    bool right = true;
};

void Set(cad::Vec3& v, int code, int base, double x) {
    (code == base ? v.x : code == base + 10 ? v.y : v.z) = x;
}

HelixData ParseHelix(const cad::Tags& tags) {
    HelixData h;
    enum { Spline, Helix, Other } part = Spline;
    for (const auto& t : tags) {
        const int c = t.code;
        if (c == 100) {
            part = t.value == "AcDbSpline" ? Spline : t.value == "AcDbHelix" ? Helix : Other;
            continue;
        }
        double x = 0;
        if (t.ParseDouble(x) != std::errc() || !std::isfinite(x))
            continue;
        if (part == Spline) {
            if (c == 70)
                h.spline.flags = int(x);
            else if (c == 71)
                h.spline.degree = int(x);
            else if (c == 40)
                h.spline.knots.push_back(x);
            else if (c == 41)
                h.spline.weights.push_back(x);
            else if (c == 10)
                h.spline.controlPoints.push_back({x, 0, 0});
            else if ((c == 20 || c == 30) && !h.spline.controlPoints.empty())
                Set(h.spline.controlPoints.back(), c, 10, x);
            else if (c == 11)
                h.spline.fitPoints.push_back({x, 0, 0});
            else if ((c == 21 || c == 31) && !h.spline.fitPoints.empty())
                Set(h.spline.fitPoints.back(), c, 11, x);
        } else if (part == Helix) {
            if (c == 10 || c == 20 || c == 30)
                Set(h.base, c, 10, x);
            else if (c == 11 || c == 21 || c == 31)
                Set(h.start, c, 11, x);
            else if (c == 12 || c == 22 || c == 32)
                Set(h.axis, c, 12, x);
            else if (c == 40)
                h.radius = x;
            else if (c == 41)
                h.turns = x;
            else if (c == 42)
                h.turnHeight = x;
            else if (c == 290)
                h.right = x != 0;
        }
    }
    return h;
}

// Points along the helix from its parameters: the radius goes from the start point's
// to the stored one, the height a turn height a turn.
std::vector<cad::Vec3> HelixPoints(const HelixData& h) {
    const cad::Vec3 a = cad::Unit(h.axis);
    const cad::Vec3 r0v = (h.start - h.base) - a * cad::Dot(h.start - h.base, a);
    const double r0 = cad::Length(r0v);
    const double turns = std::clamp(std::abs(h.turns), 0.0, 1000.0);
    if (r0 <= 0 || turns <= 0)
        return {};
    const cad::Vec3 x = r0v * (1 / r0), y = cad::Cross(a, x) * (h.right ? 1.0 : -1.0);
    const int n = int(std::ceil(turns * 64));
    std::vector<cad::Vec3> pts;
    pts.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double f = double(i) / n, t = f * turns * 2 * kPi;
        const double r = r0 + (h.radius - r0) * f;
        pts.push_back(h.base + a * (h.turnHeight * turns * f) + x * (r * std::cos(t)) +
                      y * (r * std::sin(t)));
    }
    return pts;
}
} // namespace

void Walker::DrawHelix(const cad::UnknownEntity& u, const cad::Entity& e, const Props& p,
                       const Context& ctx) {
    const HelixData h = ParseHelix(u.tags);
    if (h.spline.controlPoints.size() > std::size_t(std::max(h.spline.degree, 1)) ||
        h.spline.fitPoints.size() >= 2) {
        DrawKind(h.spline, Item{e, p, ctx, ctx.xf});
        return;
    }
    std::vector<Vec2> pts;
    for (const auto& q : HelixPoints(h))
        pts.push_back(ctx.xf.Plan(q));
    Path path;
    path.Polyline(pts, false);
    Emit(path, p, ctx.xf);
}

} // namespace cadrender
