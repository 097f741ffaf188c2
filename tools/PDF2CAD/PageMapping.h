#pragma once

#include "PageGraphics.h"
#include "pdfsupport/Fitz.h"

#include <cmath>

namespace pdf2cad {

inline constexpr double kMmPerPoint = 25.4 / 72.0;

// From the space a page is run in (points, y down) to the drawing's:
// millimetres, y up, the page's lower-left corner at the origin.
struct PageMapping {
    fz_rect bounds;
    Point ToMm(fz_point p) const {
        return {(p.x - bounds.x0) * kMmPerPoint, (bounds.y1 - p.y) * kMmPerPoint};
    }
};

inline bool Finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace pdf2cad
