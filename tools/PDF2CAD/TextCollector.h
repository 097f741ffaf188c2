#pragma once

#include "PageMapping.h"

#include <vector>

namespace pdf2cad {

// The runs of a MuPDF text object drawn with `ctm`: one run per stretch of
// glyphs along one baseline; a gap of more than 0.15 em becomes a blank, a
// jump of more than 3 em or off the baseline starts a new run. Runs take
// `color` and `layer`. May throw std::bad_alloc.
void CollectText(fz_context* ctx, const fz_text* text, fz_matrix ctm, const PageMapping& page,
                 Rgb color, int layer, std::vector<TextRun>& out);

} // namespace pdf2cad
