#pragma once
#include <cad/Drawing.h>
#include <cadrender/Renderer.h>
#include <string>
#include <vector>

namespace odpdf {

// What the page shows: the model space, or, when that draws nothing, the first
// paper-space layout (the active one first) that does.
struct PageSource {
    cadrender::Scene scene;
    std::string layout; // empty: the model space
};

PageSource ChoosePageSource(const cad::Drawing& d, cadrender::TextMeasurer& measurer,
                            const cadrender::RenderOptions& options);

// The note lines about the page: which layout it shows, and a warning when it
// is blank although the drawing holds entities.
std::vector<std::string> PageNotes(const cad::Drawing& d, const PageSource& page);

} // namespace odpdf
