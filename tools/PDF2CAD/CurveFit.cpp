#include "CurveFit.h"

#include <algorithm>

namespace pdf2cad {

Point BezierAt(Point p0, const Segment& s, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * s.c1.x + c * s.c2.x + d * s.to.x,
            a * p0.y + b * s.c1.y + c * s.c2.y + d * s.to.y};
}

namespace {

// The grid PDF writers round coordinates to (1/256 pt in fixed-point writers, 0.01 pt in
// others), with room for pieces approximated to about a tenth of a point: 0.01 mm lies
// under any pen width.
constexpr double kGridMm = 0.01;
// Page coordinates reach the reader as single-precision floats.
constexpr double kFloatResolution = 4.0 / (1 << 23);
// Samples per piece: enough to see a piece of up to half a circle turn one way.
constexpr int kSamplesPerPiece = 8;

// The circle nearest to the points in the least-squares sense (algebraic fit), worked
// out around the first point and scaled to the points' spread, so that far-off and
// tiny circles keep their precision. False when the points lie on a line.
bool FitCenter(const std::vector<Point>& pts, double span, Point& center) {
    const Point o = pts.front();
    double suu = 0, suv = 0, svv = 0, su = 0, sv = 0, suz = 0, svz = 0, sz = 0;
    for (const Point& p : pts) {
        const double u = (p.x - o.x) / span, v = (p.y - o.y) / span, z = u * u + v * v;
        suu += u * u, suv += u * v, svv += v * v, su += u, sv += v;
        suz += u * z, svz += v * z, sz += z;
    }
    const double n = double(pts.size());
    // Solve [suu suv su; suv svv sv; su sv n] (D E F) = -(suz svz sz) by Cramer's rule.
    auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h,
                   double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double det = det3(suu, suv, su, suv, svv, sv, su, sv, n);
    if (!(std::fabs(det) > 1e-14 * n * n * n))
        return false;
    const double dD = det3(-suz, suv, su, -svz, svv, sv, -sz, sv, n);
    const double dE = det3(suu, -suz, su, suv, -svz, sv, su, -sz, n);
    center = {o.x - dD / det / 2 * span, o.y - dE / det / 2 * span};
    return std::isfinite(center.x) && std::isfinite(center.y);
}

} // namespace

double CircleTolerance(double radius, double span, double magnitude) {
    return std::max({2e-3 * std::min(radius, span), kGridMm, kFloatResolution * magnitude});
}

bool FitCircle(Point start, const std::vector<const Segment*>& pieces, CircularRun& arc) {
    // The centre comes from the ends and middles of the pieces, which writers put on the
    // circle (the rest of a piece bulges a little); every sample must lie near it.
    std::vector<Point> samples{start}, onCircle{start};
    Point from = start;
    for (const Segment* seg : pieces) {
        for (int k = 1; k <= kSamplesPerPiece; ++k)
            samples.push_back(BezierAt(from, *seg, double(k) / kSamplesPerPiece));
        onCircle.push_back(BezierAt(from, *seg, 0.5));
        onCircle.push_back(seg->to);
        from = seg->to;
    }
    Point lo = start, hi = start;
    for (const Point& p : samples) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const double span = Distance(lo, hi);
    if (!(span > 0) || !std::isfinite(span) || !FitCenter(onCircle, span, arc.center))
        return false;
    double sum = 0;
    for (const Point& p : onCircle)
        sum += Distance(arc.center, p);
    arc.radius = sum / double(onCircle.size());
    if (!(arc.radius > 0) || !std::isfinite(arc.radius))
        return false;
    const double magnitude =
        std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y),
                  std::fabs(arc.center.x), std::fabs(arc.center.y)});
    const double tolerance = CircleTolerance(arc.radius, span, magnitude);
    auto angleOf = [&](Point p) { return std::atan2(p.y - arc.center.y, p.x - arc.center.x); };
    // Every step between samples must be short enough to tell its way round, and all
    // must turn the same way: a curve that doubles back is no arc.
    double sweep = 0;
    int turnsLeft = 0, turnsRight = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(Distance(arc.center, samples[i]) - arc.radius) > tolerance)
            return false;
        if (i == 0)
            continue;
        const double step = std::remainder(angleOf(samples[i]) - angleOf(samples[i - 1]), 2 * M_PI);
        if (std::fabs(step) > M_PI / 2)
            return false;
        (step > 0 ? turnsLeft : turnsRight) += step != 0;
        sweep += step;
    }
    if (turnsLeft && turnsRight)
        return false;
    arc.startDeg = angleOf(start) * 180 / M_PI;
    arc.sweepDeg = sweep * 180 / M_PI;
    return std::fabs(arc.sweepDeg) >= 2 && std::fabs(arc.sweepDeg) <= 360.5;
}

} // namespace pdf2cad
