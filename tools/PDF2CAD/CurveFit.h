#pragma once

#include "PageGraphics.h"

#include <cmath>
#include <vector>

namespace pdf2cad {

inline double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
inline bool Same(Point a, Point b) {
    return Distance(a, b) < 1e-6;
}

// The point at parameter t of the cubic piece `s` that starts at p0.
Point BezierAt(Point p0, const Segment& s, double t);

// A run of cubic pieces that all lie on one circle, as PDF writers draw arcs
// and circles.
struct CircularRun {
    Point center;
    double radius = 0;
    double startDeg = 0, sweepDeg = 0; // sweep > 0 counter-clockwise
};

// Whether the pieces from `start` follow one circle (within 0.2 % of its
// radius) for at least 2 degrees; `arc` describes it when they do.
bool FitCircle(Point start, const std::vector<const Segment*>& pieces, CircularRun& arc);

} // namespace pdf2cad
