#pragma once
#include "cadrender/Geometry.h"
#include <cad/Drawing.h>
#include <vector>

namespace cadrender {

// The box a page is fitted to, from the plan-view box of each model-space entity.
// A few entities far out of proportion with the rest (a block inserted thousands
// of times too large, a stray point a million units away) would leave the drawing
// a speck on the page; they are left out of the fit when that shrinks the extents
// more than kOutlierRatio-fold — unless the drawing's saved view (`savedView`,
// invalid when none) already frames the whole of them, because then that is the
// picture its author looked at.
inline constexpr double kOutlierRatio = 50;
Box FitExtents(std::vector<Box> entityBoxes, const Box& savedView);

// The window of the drawing's active model-space view (plan view only), or an
// invalid box when it has none or it looks at the drawing from another side.
Box SavedViewWindow(const cad::Drawing& d);

} // namespace cadrender
