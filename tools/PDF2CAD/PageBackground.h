#pragma once

#include "PageGraphics.h"

namespace pdf2cad {

// Whether a shape is the page's own background: a white filled rectangle of
// the page's size, which most PDF writers put under everything. It is paper,
// not drawing content, so it never becomes a hatch.
bool IsPageBackground(const Shape& shape, const PageGraphics& page);

} // namespace pdf2cad
