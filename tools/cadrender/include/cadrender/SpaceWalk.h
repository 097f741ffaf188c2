#pragma once
#include "cadrender/Renderer.h"
#include <cad/Drawing.h>
#include <string>
#include <vector>

namespace cadrender {

// A space (the model space or a layout) walked once without keeping what it draws:
// its extents and fit, and the text widths in the order the walk measured them, so
// that each later walk (a page, a sheet, a thumbnail) draws it afresh without
// fitting or measuring again.
struct SpaceWalk {
    const cad::Block* block = nullptr; // none in an empty drawing
    bool layout = false;               // a paper space: its viewports do not draw the model
    WalkResult outline;
    std::vector<double> advances;
};

SpaceWalk OutlineSpace(const cad::Drawing& d, const cad::Block* block, TextMeasurer& measurer,
                       const RenderOptions& options);

// Walks the space again, handing its primitives to `out`.
void DrawSpace(const cad::Drawing& d, const SpaceWalk& walk, TextMeasurer& measurer,
               const RenderOptions& options, Device& out);

// Note lines on what the space (and the blocks it inserts) holds that no walk draws, or
// draws in part, per kind with counts: "not drawn, left out of <where>: …",
// "pictures left out, frames drawn: …".
std::vector<std::string> ShortfallNotes(const cad::Drawing& d, const SpaceWalk& walk,
                                        const std::string& where);

} // namespace cadrender
