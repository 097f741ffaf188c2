#include "PageBackground.h"

#include <algorithm>
#include <cmath>

namespace pdf2cad {

bool IsPageBackground(const Shape& shape, const PageGraphics& page) {
    if (!shape.filled || shape.color != Rgb{255, 255, 255} || shape.subpaths.size() != 1)
        return false;
    const SubPath& sub = shape.subpaths.front();
    if (sub.segments.size() < 3 || sub.segments.size() > 4)
        return false;
    // Rounding of the writer's units: a fraction of a point either way.
    const double tolerance = 0.5;
    const double xs[] = {0, page.widthMm}, ys[] = {0, page.heightMm};
    bool corner[2][2] = {};
    auto onCorner = [&](Point p) {
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (std::fabs(p.x - xs[i]) <= tolerance && std::fabs(p.y - ys[j]) <= tolerance) {
                    corner[i][j] = true;
                    return true;
                }
        return false;
    };
    if (!onCorner(sub.start))
        return false;
    for (const Segment& seg : sub.segments)
        if (seg.cubic || !onCorner(seg.to))
            return false;
    return corner[0][0] && corner[0][1] && corner[1][0] && corner[1][1];
}

} // namespace pdf2cad
