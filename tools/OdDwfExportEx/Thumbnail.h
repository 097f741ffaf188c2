#pragma once
#include "SheetGeometry.h"
#include <cadrender/Renderer.h>
#include <cstdint>
#include <vector>

namespace oddwf {

struct Thumbnail {
    std::vector<std::uint8_t> png; // empty when cairo could not make one
    int width = 0, height = 0;
};

// The sheet's paper with its drawing, at most `longSide` pixels on a side.
Thumbnail RenderThumbnail(const cadrender::Scene& scene, const SheetGeometry& sheet,
                          int longSide = 256);

} // namespace oddwf
