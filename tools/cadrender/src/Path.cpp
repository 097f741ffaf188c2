#include "cadrender/Path.h"

namespace cadrender {

void Path::MoveTo(Vec2 p) {
    m_ops.push_back(Op::Move);
    m_pts.push_back(p);
    m_open = true;
}
void Path::LineTo(Vec2 p) {
    if (!m_open) {
        MoveTo(p);
        return;
    }
    m_ops.push_back(Op::Line);
    m_pts.push_back(p);
}
void Path::CurveTo(Vec2 c1, Vec2 c2, Vec2 p) {
    if (!m_open)
        MoveTo(c1);
    m_ops.push_back(Op::Curve);
    m_pts.push_back(c1);
    m_pts.push_back(c2);
    m_pts.push_back(p);
}
void Path::Close() {
    if (!m_open)
        return;
    m_ops.push_back(Op::Close);
    m_open = false;
}

void Path::Arc(const Affine2& map, Vec2 center, double r, double a0, double a1, bool connect) {
    double sweep = a1 - a0;
    int n = std::max(1, int(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    double step = sweep / n;
    double k = 4.0 / 3.0 * std::tan(step / 4) * r;
    auto pt = [&](double a) {
        return map.Apply({center.x + r * std::cos(a), center.y + r * std::sin(a)});
    };
    const std::size_t firstOp = m_ops.size();
    if (connect && m_open)
        LineTo(pt(a0));
    else
        MoveTo(pt(a0));
    for (int i = 0; i < n; ++i) {
        double s = a0 + i * step, e = s + step;
        Vec2 c1{center.x + r * std::cos(s) - k * std::sin(s),
                center.y + r * std::sin(s) + k * std::cos(s)};
        Vec2 c2{center.x + r * std::cos(e) + k * std::sin(e),
                center.y + r * std::sin(e) - k * std::cos(e)};
        CurveTo(map.Apply(c1), map.Apply(c2), pt(e));
    }
    m_arcs.push_back({map, center, r, a0, a1, firstOp, m_ops.size() - firstOp});
}

void Path::Polyline(const std::vector<Vec2>& pts, bool closed) {
    if (pts.empty())
        return;
    MoveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i)
        LineTo(pts[i]);
    if (closed)
        Close();
}

Box Path::Bounds() const {
    Box b;
    for (Vec2 p : m_pts)
        b.Add(p);
    return b;
}

void Path::Transform(const Affine2& m) {
    for (Vec2& p : m_pts)
        p = m.Apply(p);
    for (ArcSpan& a : m_arcs)
        a.map = m * a.map;
}

} // namespace cadrender
