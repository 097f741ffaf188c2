#pragma once
#include "SheetGeometry.h"
#include <cadrender/Renderer.h>
#include <cstdint>
#include <functional>
#include <vector>

namespace oddwf {

struct Thumbnail {
    std::vector<std::uint8_t> png; // empty when cairo could not make one
    int width = 0, height = 0;
};

// The sheet's paper with its drawing, at most `longSide` pixels on a side; `draw`
// hands the drawing's primitives to the device it is given.
Thumbnail RenderThumbnail(const std::function<void(cadrender::Device&)>& draw,
                          const SheetGeometry& sheet, int longSide = 256);

} // namespace oddwf
