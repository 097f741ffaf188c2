#pragma once
#include <cstddef>

namespace cadrender {

struct RenderOptions {
    // Black paper: colour 7 draws white (black otherwise).
    bool darkBackground = false;
    // Grey levels instead of colours.
    bool gray = false;
    // Bytes of primitives a drawing may make (the largest real drawings make a few
    // percent of it); beyond it the rest is left out and the scene says so.
    std::size_t budgetBytes = std::size_t(256) << 20;
};

} // namespace cadrender
