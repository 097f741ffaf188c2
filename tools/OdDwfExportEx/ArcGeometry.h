#pragma once
#include "SheetGeometry.h"
#include <cadrender/Path.h>
#include <optional>

namespace oddwf {

// An arc of a path as the W2D stream draws it, in logical coordinates: an
// ellipse (a circle when the radii agree) turned by `tilt`, drawn
// counter-clockwise from `start` to `end` (radians; parametric angles before
// the tilt, polar angles for a circle, where the tilt is folded in).
struct W2dArc {
    cadrender::Vec2 center;
    double major = 0, minor = 0;
    double start = 0, end = 0, tilt = 0;
    bool circle = false, full = false;

    cadrender::Vec2 At(double t) const; // the point at angle t
};

// The arc through the sheet's map; none when the map flattens it to a line.
std::optional<W2dArc> ToW2dArc(const cadrender::Path::ArcSpan& arc, const SheetGeometry& g);

} // namespace oddwf
