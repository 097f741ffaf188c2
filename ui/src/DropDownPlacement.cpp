#include "DropDownPlacement.h"

#include <algorithm>

namespace ui {

Rect DropDownRect(const Rect& anchor, Size want, const Rect& work) {
    const int below = work.bottom - anchor.bottom, above = anchor.top - work.top;
    int top, height = want.cy;
    if (want.cy <= below) {
        top = anchor.bottom;
    } else if (want.cy <= above) {
        top = anchor.top - want.cy;
    } else if (below >= above) {
        height = std::max(below, 0);
        top = anchor.bottom;
    } else {
        height = above;
        top = work.top;
    }
    const int width = std::min(want.cx, work.Width());
    const int left = std::clamp(anchor.left, work.left, work.right - width);
    return {left, top, left + width, top + height};
}

} // namespace ui
