#pragma once
#include "ui/Geometry.h"

namespace ui {

// Where a drop-down list of `want` size opens for a control at `anchor` (screen
// coordinates): below it when it fits in `work`, above it when it fits there,
// otherwise on the side with more room, cut to that room (the list then scrolls).
// It never leaves the work area sideways either.
Rect DropDownRect(const Rect& anchor, Size want, const Rect& work);

} // namespace ui
