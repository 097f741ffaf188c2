#pragma once
#include "cadrender/Path.h"
#include <cad/Entity.h>
#include <vector>

namespace cadrender {

// Points along a spline (NURBS from its control points, or a smooth curve
// through its fit points), in the spline's own coordinates.
std::vector<cad::Vec3> SampleSpline(const cad::Spline& s);

// A smooth curve through `points` (Catmull-Rom), as points.
std::vector<cad::Vec3> SmoothThrough(const std::vector<cad::Vec3>& points);

// A polyline segment from p0 to p1 with a bulge (tan of a quarter of the
// included angle; > 0 counter-clockwise), appended to an open sub-path,
// coordinates mapped through `map`.
void AppendBulge(Path& path, const Affine2& map, Vec2 p0, Vec2 p1, double bulge);

// The same segment as points (for wide segments and hatch boundaries).
void SampleBulge(std::vector<Vec2>& out, Vec2 p0, Vec2 p1, double bulge);

// Points of an elliptical arc: centre, major axis, ratio, parameters (radians).
void SampleEllipse(std::vector<Vec2>& out, Vec2 center, Vec2 major, double ratio, double t0,
                   double t1);

} // namespace cadrender
