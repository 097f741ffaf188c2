#include "PagePlan.h"

#include <algorithm>

namespace mudraw {

PagePlan FitPage(fz_rect bounds, int maxWidth, int maxHeight) {
    const float scale = std::min(float(maxWidth) / (bounds.x1 - bounds.x0),
                                 float(maxHeight) / (bounds.y1 - bounds.y0));
    PagePlan plan;
    plan.ctm = fz_scale(scale, scale);
    plan.box = fz_round_rect(fz_transform_rect(bounds, plan.ctm));
    // Rounding outwards may add a pixel; the box is a hard limit for the caller.
    plan.box.x1 = std::max(plan.box.x0 + 1, std::min(plan.box.x1, plan.box.x0 + maxWidth));
    plan.box.y1 = std::max(plan.box.y0 + 1, std::min(plan.box.y1, plan.box.y0 + maxHeight));
    return plan;
}

} // namespace mudraw
