#include "ArcGeometry.h"

#include <cmath>
#include <utility>

namespace oddwf {

using cadrender::Vec2;

Vec2 W2dArc::At(double t) const {
    const double x = major * std::cos(t), y = minor * std::sin(t);
    const double c = std::cos(circle ? 0 : tilt), s = std::sin(circle ? 0 : tilt);
    return {center.x + c * x - s * y, center.y + s * x + c * y};
}

std::optional<W2dArc> ToW2dArc(const cadrender::Path::ArcSpan& arc, const SheetGeometry& g) {
    // The unit circle's image: M = radius * sheet scale * the arc's linear map.
    const double k = arc.radius * g.scale;
    const double m00 = k * arc.map.a, m01 = k * arc.map.c, m10 = k * arc.map.b, m11 = k * arc.map.d;
    // M = Rot(theta) * diag(s1, s2) * Rot(phi), s1 >= |s2|; s2 < 0 for a mirroring map.
    const double e = (m00 + m11) / 2, f = (m00 - m11) / 2, gg = (m10 + m01) / 2,
                 h = (m10 - m01) / 2;
    const double q = std::hypot(e, h), r = std::hypot(f, gg);
    const double s1 = q + r, s2 = q - r;
    if (!(s1 > 0) || !std::isfinite(s1) || std::abs(s2) <= s1 * 1e-12)
        return std::nullopt;
    const double a1 = std::atan2(gg, f), a2 = std::atan2(h, e);
    const double theta = (a2 + a1) / 2, phi = (a2 - a1) / 2;

    W2dArc w;
    w.center = g.ToLogical(arc.map.Apply(arc.center));
    w.major = s1;
    w.minor = std::abs(s2);
    w.tilt = theta;
    w.full = std::abs(arc.a1 - arc.a0) >= 2 * cadrender::kPi - 1e-9;
    w.circle = w.major - w.minor <= w.major * 1e-9;
    // Along the local angle t the ellipse angle is t + phi, or -(t + phi) when
    // the map mirrors; W2D runs counter-clockwise, so a clockwise arc swaps ends.
    const bool mirrored = s2 < 0;
    double u0 = mirrored ? -(arc.a0 + phi) : arc.a0 + phi;
    double u1 = mirrored ? -(arc.a1 + phi) : arc.a1 + phi;
    if ((arc.a1 > arc.a0) == mirrored)
        std::swap(u0, u1);
    if (w.circle) {
        u0 += theta;
        u1 += theta;
        w.tilt = 0;
    }
    w.start = u0;
    w.end = u1;
    return w;
}

} // namespace oddwf
