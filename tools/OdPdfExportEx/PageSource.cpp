#include "PageSource.h"

#include <algorithm>

namespace odpdf {

namespace {

// The layout's own name from its LAYOUT object, else the block's name.
std::string LayoutName(const cad::Drawing& d, const cad::Block& b) {
    for (const cad::Object& o : d.objects) {
        if (o.dxfName != "LAYOUT" || b.layout == 0 || o.handle != b.layout)
            continue;
        bool inLayout = false; // the name (1) of AcDbLayout, not the page setup's
        for (const cad::Tag& t : o.tags) {
            if (t.code == 100)
                inLayout = t.value == "AcDbLayout";
            else if (t.code == 1 && inLayout && !t.value.empty())
                return t.value;
        }
    }
    return b.name;
}

} // namespace

PageSource ChoosePageSource(const cad::Drawing& d, cadrender::TextMeasurer& measurer,
                            const cadrender::RenderOptions& options) {
    PageSource page{cadrender::OutlineSpace(d, d.FindBlock("*Model_Space"), measurer, options), {}};
    if (page.walk.outline.drew)
        return page;
    std::vector<const cad::Block*> layouts;
    for (const cad::Block& b : d.blocks)
        if (b.IsPaperSpace() && !b.entities.empty())
            layouts.push_back(&b);
    // "*Paper_Space" is the active layout; the others follow in stored order.
    std::ranges::stable_partition(layouts, [](const cad::Block* b) {
        return b->name.size() == std::string_view("*Paper_Space").size();
    });
    for (const cad::Block* b : layouts) {
        PageSource layout{cadrender::OutlineSpace(d, b, measurer, options), LayoutName(d, *b)};
        if (layout.walk.outline.drew)
            return layout;
    }
    return page;
}

std::vector<std::string> PageNotes(const cad::Drawing& d, const PageSource& page) {
    std::vector<std::string> notes;
    if (!page.layout.empty())
        notes.push_back("the model space draws nothing: the page shows layout '" + page.layout +
                        "'");
    for (std::string& n : cadrender::ShortfallNotes(d, page.walk, "the page"))
        notes.push_back(std::move(n));
    if (page.walk.outline.drew)
        return notes;
    std::size_t entities = 0;
    std::string kinds;
    for (const auto& [kind, n] : cad::CountEntities(d)) {
        entities += n;
        kinds += (kinds.empty() ? "" : ", ") + kind + " x" + std::to_string(n);
    }
    if (entities > 0)
        notes.push_back("warning: the page is blank although the drawing holds " +
                        std::to_string(entities) + (entities == 1 ? " entity (" : " entities (") +
                        kinds + ")");
    return notes;
}

} // namespace odpdf
