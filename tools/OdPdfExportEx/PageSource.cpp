#include "PageSource.h"

#include <algorithm>
#include <map>
#include <set>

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

using Counts = std::map<std::string, std::size_t>;

struct Shortfall {
    Counts notDrawn, frameOnly;
};

// Walks a space and, once each, the blocks its inserts reach.
void CountShortfall(const cad::Drawing& d, const cad::Block& b, bool layout,
                    std::set<const cad::Block*>& seen, Shortfall& out) {
    if (!seen.insert(&b).second)
        return;
    for (const cad::Entity& e : b.entities) {
        if (const auto* u = e.As<cad::UnknownEntity>(); u && !cadrender::DrawsRawEntity(*u))
            ++out.notDrawn[u->dxfName];
        else if (e.As<cad::Viewport>() && layout)
            ++out.notDrawn["VIEWPORT"]; // its view of the model is not drawn
        else if (e.As<cad::Image>())
            ++out.frameOnly["IMAGE"];
        else if (const auto* ins = e.As<cad::Insert>())
            if (const cad::Block* inner = d.FindBlock(ins->blockName))
                CountShortfall(d, *inner, false, seen, out);
    }
}

std::string List(const Counts& m) {
    std::string s;
    for (const auto& [k, n] : m)
        s += (s.empty() ? "" : ", ") + k + " x" + std::to_string(n);
    return s;
}

} // namespace

namespace {
// Takes primitives and keeps nothing: a walk only for what it finds.
class Nowhere : public cadrender::Device {
  public:
    void StrokePath(const cadrender::Path&, const cadrender::Stroke&) override {}
    void FillPath(const cadrender::Path&, const cadrender::Rgb&) override {}
    void DrawText(const cadrender::TextRun&) override {}
};

// Measures through another measurer and notes each width in turn.
class NotedMeasurer : public cadrender::TextMeasurer {
  public:
    NotedMeasurer(cadrender::TextMeasurer& measurer, std::vector<double>& noted)
        : m_measurer(measurer), m_noted(noted) {}
    double Advance(const std::string& utf8, const cadrender::Font& font) override {
        m_noted.push_back(m_measurer.Advance(utf8, font));
        return m_noted.back();
    }

  private:
    cadrender::TextMeasurer& m_measurer;
    std::vector<double>& m_noted;
};

// Gives the widths noted by an earlier walk of the same space, in the same order:
// measuring text again would be most of a second walk's time.
class NotedWidths : public cadrender::TextMeasurer {
  public:
    NotedWidths(cadrender::TextMeasurer& measurer, const std::vector<double>& noted)
        : m_measurer(measurer), m_noted(noted) {}
    double Advance(const std::string& utf8, const cadrender::Font& font) override {
        return m_next < m_noted.size() ? m_noted[m_next++] : m_measurer.Advance(utf8, font);
    }

  private:
    cadrender::TextMeasurer& m_measurer;
    const std::vector<double>& m_noted;
    std::size_t m_next = 0;
};
} // namespace

PageSource ChoosePageSource(const cad::Drawing& d, cadrender::TextMeasurer& measurer,
                            const cadrender::RenderOptions& options) {
    Nowhere nowhere;
    PageSource page;
    page.block = d.FindBlock("*Model_Space");
    NotedMeasurer noted(measurer, page.advances);
    page.outline = cadrender::WalkModelSpace(d, noted, options, nowhere);
    if (page.outline.drew)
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
        PageSource layout{{}, b, LayoutName(d, *b), {}};
        NotedMeasurer notedHere(measurer, layout.advances);
        layout.outline = cadrender::WalkLayout(d, *b, notedHere, options, nowhere);
        if (layout.outline.drew)
            return layout;
    }
    return page;
}

void DrawPageSource(const cad::Drawing& d, const PageSource& page,
                    cadrender::TextMeasurer& measurer, const cadrender::RenderOptions& options,
                    cadrender::Device& out) {
    NotedWidths widths(measurer, page.advances);
    if (page.layout.empty())
        cadrender::WalkModelSpace(d, widths, options, out, &page.outline.fit);
    else
        cadrender::WalkLayout(d, *page.block, widths, options, out, &page.outline.fit);
}

std::vector<std::string> PageNotes(const cad::Drawing& d, const PageSource& page) {
    std::vector<std::string> notes;
    if (!page.layout.empty())
        notes.push_back("the model space draws nothing: the page shows layout '" + page.layout +
                        "'");
    if (page.block) {
        std::set<const cad::Block*> seen;
        Shortfall s;
        CountShortfall(d, *page.block, !page.layout.empty(), seen, s);
        if (!s.notDrawn.empty())
            notes.push_back("not drawn, left out of the page: " + List(s.notDrawn));
        if (!s.frameOnly.empty())
            notes.push_back("pictures left out, frames drawn: " + List(s.frameOnly));
    }
    if (page.outline.drew)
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
