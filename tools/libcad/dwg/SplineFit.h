#pragma once
#include "cad/Entity.h"

namespace cad::dwg {

// A spline defined by fit points is stored without control points (the
// writing program derives them). This derives them the same way: a cubic
// through the fit points, knots at the cumulative chord lengths, at each
// end the stored unit tangent as first derivative or, without one, zero
// curvature. Leaves the spline unchanged when it cannot (degree other than
// 3, repeated points).
void DeriveControlPoints(Spline& s);

} // namespace cad::dwg
