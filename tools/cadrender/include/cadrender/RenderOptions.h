#pragma once
#include <cstddef>

namespace cadrender {

struct RenderOptions {
    // Black paper: colour 7 draws white (black otherwise).
    bool darkBackground = false;
    // Grey levels instead of colours.
    bool gray = false;
    // Bytes the primitives of a drawing may hold where they are kept longest (a PDF page
    // records each one until the page ends, about 1 KB apiece): a million entities fit;
    // beyond it (block references that fan out) the rest is left out and the scene says so.
    std::size_t budgetBytes = std::size_t(1280) << 20;
};

} // namespace cadrender
