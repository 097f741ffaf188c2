#pragma once
#include <cad/Drawing.h>
#include <cadrender/Renderer.h>
#include <string>
#include <vector>

namespace odpdf {

// What the page shows: the model space, or, when that draws nothing, the first
// paper-space layout (the active one first) that does. Found by walking the
// spaces without keeping what they draw: the page draws it afresh.
struct PageSource {
    cadrender::WalkResult outline;     // extents, budget, whether anything draws
    const cad::Block* block = nullptr; // the space shown (none in an empty drawing)
    std::string layout;                // its name; empty: the model space
    std::vector<double> advances;      // text widths in the order the walk measured them
};

PageSource ChoosePageSource(const cad::Drawing& d, cadrender::TextMeasurer& measurer,
                            const cadrender::RenderOptions& options);

// Walks the space the page shows again, handing its primitives to `out`; the
// texts take the widths the first walk measured.
void DrawPageSource(const cad::Drawing& d, const PageSource& page,
                    cadrender::TextMeasurer& measurer, const cadrender::RenderOptions& options,
                    cadrender::Device& out);

// The note lines about the page: which layout it shows; per kind, with counts,
// the entities of the space shown (and of the blocks it inserts) that the
// page leaves out or shows in part; a warning when it is blank although the
// drawing holds entities.
std::vector<std::string> PageNotes(const cad::Drawing& d, const PageSource& page);

} // namespace odpdf
