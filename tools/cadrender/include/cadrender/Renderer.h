#pragma once
#include "cadrender/DisplayList.h"
#include "cadrender/RenderOptions.h"
#include <cad/Drawing.h>
#include <cstddef>
#include <string>

namespace cadrender {

// Where the primitive budget stopped a walk.
struct BudgetCut {
    std::size_t at = 0, of = 0;    // the space's entity it stopped in (from 1), of how many
    bool inBlockReference = false; // in a block's content: references multiplied the primitives
};

// The model space of a drawing as plan-view primitives, with its extents.
struct Scene {
    DisplayList items;
    Box extents; // of the finite entities; rays and construction lines are clipped to it
    // The drawing made more than RenderOptions::budgetBytes of primitives; the rest is not drawn.
    bool overBudget = false;
    BudgetCut cut; // where, when overBudget
};

// What a converter's note says of a walk the budget cut.
std::string OverBudgetNote(const BudgetCut& cut);

// Walks the model space (blocks, arrays, attributes, dimensions, hatches,
// text ...) and records what it shows in the colours `options` ask for.
Scene RenderModelSpace(const cad::Drawing& d, TextMeasurer& measurer, const RenderOptions& options);
// The same for any layout block (a paper space), fitted without the model
// space's saved view. Viewports are not drawn.
Scene RenderLayout(const cad::Drawing& d, const cad::Block& layout, TextMeasurer& measurer,
                   const RenderOptions& options);

// What a walk of a space finds besides its primitives.
struct WalkResult {
    Box extents;             // as Scene::extents
    Box fit;                 // of the entities alone, before point markers and rays join it
    bool overBudget = false; // as Scene::overBudget
    BudgetCut cut;           // as Scene::cut
    bool drew = false;       // anything at all was drawn
};

// Walk the model space or a layout as RenderModelSpace and RenderLayout do, but
// hand each primitive to `out` as it comes instead of keeping it: twice over
// (once to find the extents, once to draw fitted to them), a page is drawn
// without the drawing's primitives ever being held all at once. The walk that draws
// takes the fit the first one found (`knownFit`, its WalkResult::fit) instead of fitting
// again, so that it keeps no box per entity while the page fills.
WalkResult WalkModelSpace(const cad::Drawing& d, TextMeasurer& measurer,
                          const RenderOptions& options, Device& out, const Box* knownFit = nullptr);
WalkResult WalkLayout(const cad::Drawing& d, const cad::Block& layout, TextMeasurer& measurer,
                      const RenderOptions& options, Device& out, const Box* knownFit = nullptr);

// Whether an entity the model keeps raw (as its groups) shows: multileaders,
// tables, the later dimension kinds, proxies and helices do, when their groups
// are there.
bool DrawsRawEntity(const cad::UnknownEntity& u);

} // namespace cadrender
