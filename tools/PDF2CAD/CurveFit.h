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

// Whether the pieces from `start` follow one circle for at least 2 degrees,
// turning one way; `arc` describes it when they do. The pieces may stray from
// the circle by 0.2 % of its radius or of the run's width, whichever is less,
// but never less than what the PDF's own coordinates resolve (writers round
// them to a fixed grid, and small circles come in coarse pieces).
bool FitCircle(Point start, const std::vector<const Segment*>& pieces, CircularRun& arc);

// How far a point may stray from a circle through a run of width `span` and
// radius `radius`, with coordinates as large as `magnitude` (all millimetres).
double CircleTolerance(double radius, double span, double magnitude);

} // namespace pdf2cad
