#include "CurveFit.h"

namespace pdf2cad {

Point BezierAt(Point p0, const Segment& s, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * s.c1.x + c * s.c2.x + d * s.to.x,
            a * p0.y + b * s.c1.y + c * s.c2.y + d * s.to.y};
}

namespace {

bool Circumcenter(Point a, Point b, Point c, Point& center) {
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-12)
        return false;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    center = {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
              (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    return true;
}

} // namespace

bool FitCircle(Point start, const std::vector<const Segment*>& pieces, CircularRun& arc) {
    // Three points spread over the run give the centre; the rest must agree.
    std::vector<Point> samples{start};
    Point from = start;
    for (const Segment* seg : pieces) {
        samples.push_back(BezierAt(from, *seg, 0.5));
        samples.push_back(seg->to);
        from = seg->to;
    }
    const size_t n = samples.size();
    if (!Circumcenter(samples[0], samples[n / 3], samples[(2 * n) / 3], arc.center))
        return false;
    arc.radius = Distance(arc.center, start);
    if (!(arc.radius > 1e-6) || !std::isfinite(arc.radius))
        return false;
    auto angleOf = [&](Point p) { return std::atan2(p.y - arc.center.y, p.x - arc.center.x); };
    double sweep = 0;
    double previous = angleOf(start);
    from = start;
    for (const Segment* seg : pieces) {
        // Each piece must turn well under half a circle for the samples to tell its way round.
        if (Distance(from, seg->to) > arc.radius * 1.9 && !Same(from, seg->to))
            return false;
        for (double t : {0.25, 0.5, 0.75, 1.0}) {
            const Point p = BezierAt(from, *seg, t);
            if (std::fabs(Distance(arc.center, p) - arc.radius) > arc.radius * 2e-3)
                return false;
            const double angle = angleOf(p);
            double step = angle - previous;
            step = std::remainder(step, 2 * M_PI);
            sweep += step;
            previous = angle;
        }
        from = seg->to;
    }
    arc.startDeg = angleOf(start) * 180 / M_PI;
    arc.sweepDeg = sweep * 180 / M_PI;
    return std::fabs(arc.sweepDeg) >= 2 && std::fabs(arc.sweepDeg) <= 360.5;
}

} // namespace pdf2cad
