#include "Curves.h"
#include <algorithm>
#include <cmath>

namespace cadrender {

namespace {
// de Boor's algorithm on homogeneous points.
cad::Vec3 EvalNurbs(const cad::Spline& s, const std::vector<double>& U, double u) {
    const int p = s.degree;
    const int n = int(s.controlPoints.size()) - 1;
    // The span holding u: the last knot in U[p .. n] not after it (binary search; a linear
    // one made sampling quadratic in the control points).
    const int k = int(std::upper_bound(U.begin() + p + 1, U.begin() + n + 1, u) - U.begin()) - 1;
    struct H {
        double x, y, z, w;
    };
    std::vector<H> d(p + 1);
    for (int j = 0; j <= p; ++j) {
        int idx = std::clamp(j + k - p, 0, n);
        double w = idx < int(s.weights.size()) && s.weights[idx] > 0 ? s.weights[idx] : 1.0;
        const cad::Vec3& c = s.controlPoints[idx];
        d[j] = {c.x * w, c.y * w, c.z * w, w};
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            int i = j + k - p;
            double den = U[i + p - r + 1] - U[i];
            double a = den == 0 ? 0 : (u - U[i]) / den;
            d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                    (1 - a) * d[j - 1].z + a * d[j].z, (1 - a) * d[j - 1].w + a * d[j].w};
        }
    }
    double w = d[p].w == 0 ? 1 : d[p].w;
    return {d[p].x / w, d[p].y / w, d[p].z / w};
}

// Catmull-Rom through the fit points when a spline carries no control points.
std::vector<cad::Vec3> ThroughPoints(const std::vector<cad::Vec3>& f) {
    if (f.size() < 3)
        return f;
    std::vector<cad::Vec3> out;
    const int steps = 8;
    for (size_t i = 0; i + 1 < f.size(); ++i) {
        cad::Vec3 p0 = i == 0 ? f[0] : f[i - 1], p1 = f[i], p2 = f[i + 1];
        cad::Vec3 p3 = i + 2 < f.size() ? f[i + 2] : f[i + 1];
        for (int k = 0; k < steps; ++k) {
            double t = double(k) / steps, t2 = t * t, t3 = t2 * t;
            auto c = [&](double a, double b, double cc, double dd) {
                return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - dd) * t2 +
                              (-a + 3 * b - 3 * cc + dd) * t3);
            };
            out.push_back(
                {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y), c(p0.z, p1.z, p2.z, p3.z)});
        }
    }
    out.push_back(f.back());
    return out;
}
} // namespace

std::vector<cad::Vec3> SmoothThrough(const std::vector<cad::Vec3>& points) {
    return ThroughPoints(points);
}

std::vector<cad::Vec3> SampleSpline(const cad::Spline& s) {
    const size_t nc = s.controlPoints.size();
    const int p = s.degree;
    // Each point costs degree squared; a degree beyond any real curve's is damage.
    constexpr int kMaxDegree = 32;
    if (nc < 2 || p < 1 || p > kMaxDegree || s.knots.size() != nc + p + 1)
        return ThroughPoints(s.fitPoints.empty() ? s.controlPoints : s.fitPoints);
    for (size_t i = 1; i < s.knots.size(); ++i)
        if (!(s.knots[i] >= s.knots[i - 1]))
            return ThroughPoints(s.controlPoints);
    const std::vector<double>& U = s.knots;
    double u0 = U[p], u1 = U[nc];
    if (!(u1 > u0))
        return {s.controlPoints.front(), s.controlPoints.back()};
    // Samples per span grow with the span's share of the control polygon: the
    // polygon's turn is what a flat-looking curve needs to follow.
    std::vector<cad::Vec3> out;
    const int spans = int(nc) - p;
    const int perSpan = std::clamp(int(256 / std::max(1, spans)), 8, 32);
    for (int k = p; k < int(nc); ++k) {
        double a = U[k], b = U[k + 1];
        if (b <= a)
            continue;
        for (int i = 0; i < perSpan; ++i)
            out.push_back(EvalNurbs(s, U, a + (b - a) * i / perSpan));
    }
    out.push_back(EvalNurbs(s, U, u1 - (u1 - u0) * 1e-12));
    return out;
}

namespace {
struct BulgeArc {
    Vec2 center;
    double radius, start, sweep; // radians; sweep signed
};

// The arc of a bulge segment; false for a straight one.
bool ArcOfBulge(Vec2 p0, Vec2 p1, double bulge, BulgeArc& arc) {
    double chord = Length(p1 - p0);
    if (bulge == 0 || !std::isfinite(bulge) || chord < 1e-12)
        return false;
    arc.sweep = 4 * std::atan(bulge);
    arc.radius = chord / (2 * std::sin(std::abs(arc.sweep) / 2));
    Vec2 dir = (p1 - p0) * (1 / chord);
    Vec2 normal{-dir.y, dir.x};
    // Beyond a half circle cos() turns negative and puts the centre across the chord.
    double offset = arc.radius * std::cos(arc.sweep / 2);
    arc.center = (p0 + p1) * 0.5 + normal * (bulge > 0 ? offset : -offset);
    arc.start = std::atan2(p0.y - arc.center.y, p0.x - arc.center.x);
    return true;
}
} // namespace

void AppendBulge(Path& path, const Affine2& map, Vec2 p0, Vec2 p1, double bulge) {
    BulgeArc arc;
    if (!ArcOfBulge(p0, p1, bulge, arc)) {
        path.LineTo(map.Apply(p1));
        return;
    }
    path.Arc(map, arc.center, arc.radius, arc.start, arc.start + arc.sweep, true);
}

void SampleBulge(std::vector<Vec2>& out, Vec2 p0, Vec2 p1, double bulge) {
    BulgeArc arc;
    if (!ArcOfBulge(p0, p1, bulge, arc)) {
        out.push_back(p1);
        return;
    }
    int n = std::clamp(int(std::abs(arc.sweep) / (kPi / 32)) + 1, 2, 128);
    for (int i = 1; i <= n; ++i) {
        double a = arc.start + arc.sweep * i / n;
        out.push_back(
            {arc.center.x + arc.radius * std::cos(a), arc.center.y + arc.radius * std::sin(a)});
    }
}

void SampleEllipse(std::vector<Vec2>& out, Vec2 c, Vec2 major, double ratio, double t0, double t1) {
    Vec2 minor{-major.y * ratio, major.x * ratio};
    int n = std::clamp(int(std::abs(t1 - t0) / (kPi / 32)) + 1, 2, 256);
    for (int i = 0; i <= n; ++i) {
        double t = t0 + (t1 - t0) * i / n;
        out.push_back(c + major * std::cos(t) + minor * std::sin(t));
    }
}

} // namespace cadrender
