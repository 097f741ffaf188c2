#pragma once

#include "pdfsupport/Fitz.h"

#include <string>

namespace mudraw {

// How one page maps to pixels: scaled uniformly to fit within the box.
struct PagePlan {
    fz_matrix ctm{};
    fz_irect box{}; // pixel bounds; width() x height() is the image size
    int Width() const { return box.x1 - box.x0; }
    int Height() const { return box.y1 - box.y0; }
};

// `bounds` in points fitted within maxWidth x maxHeight pixels, aspect kept.
PagePlan FitPage(fz_rect bounds, int maxWidth, int maxHeight);

} // namespace mudraw
