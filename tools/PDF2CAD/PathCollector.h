#pragma once

#include "PageMapping.h"

#include <vector>

namespace pdf2cad {

// The subpaths of a MuPDF path drawn with `ctm`, in the drawing's space.
// Quadratic curves are raised to cubics, rectangles become closed outlines,
// subpaths without pieces or with points beyond reach are dropped. False
// when the path could not be walked. May throw std::bad_alloc.
bool CollectPath(fz_context* ctx, const fz_path* path, fz_matrix ctm, const PageMapping& page,
                 std::vector<SubPath>& out);

} // namespace pdf2cad
