#pragma once
#include <cad/Drawing.h>
#include <cadrender/SpaceWalk.h>
#include <string>
#include <vector>

namespace odpdf {

// What the page shows: the model space, or, when that draws nothing, the first
// paper-space layout (the active one first) that does. Found by walking the
// spaces without keeping what they draw: the page draws it afresh.
struct PageSource {
    cadrender::SpaceWalk walk; // the space shown, its extents, budget, whether anything draws
    std::string layout;        // its name; empty: the model space
};

PageSource ChoosePageSource(const cad::Drawing& d, cadrender::TextMeasurer& measurer,
                            const cadrender::RenderOptions& options);

// The note lines about the page: which layout it shows; per kind, with counts,
// the entities of the space shown (and of the blocks it inserts) that the
// page leaves out or shows in part; a warning when it is blank although the
// drawing holds entities.
std::vector<std::string> PageNotes(const cad::Drawing& d, const PageSource& page);

} // namespace odpdf
