#pragma once

namespace cadrender {

struct RenderOptions {
    // Black paper: colour 7 draws white (black otherwise).
    bool darkBackground = false;
    // Grey levels instead of colours.
    bool gray = false;
};

} // namespace cadrender
