#include "cadrender/SpaceWalk.h"

#include <map>
#include <set>

namespace cadrender {
namespace {

// Takes primitives and keeps nothing: a walk only for what it finds.
class Nowhere : public Device {
  public:
    void StrokePath(const Path&, const Stroke&) override {}
    void FillPath(const Path&, const Rgb&) override {}
    void DrawText(const TextRun&) override {}
};

// Measures through another measurer and notes each width in turn.
class NotedMeasurer : public TextMeasurer {
  public:
    NotedMeasurer(TextMeasurer& measurer, std::vector<double>& noted)
        : m_measurer(measurer), m_noted(noted) {}
    double Advance(const std::string& utf8, const Font& font) override {
        m_noted.push_back(m_measurer.Advance(utf8, font));
        return m_noted.back();
    }

  private:
    TextMeasurer& m_measurer;
    std::vector<double>& m_noted;
};

// Gives the widths noted by an earlier walk of the same space, in the same order:
// measuring text again would be most of a second walk's time.
class NotedWidths : public TextMeasurer {
  public:
    NotedWidths(TextMeasurer& measurer, const std::vector<double>& noted)
        : m_measurer(measurer), m_noted(noted) {}
    double Advance(const std::string& utf8, const Font& font) override {
        return m_next < m_noted.size() ? m_noted[m_next++] : m_measurer.Advance(utf8, font);
    }

  private:
    TextMeasurer& m_measurer;
    const std::vector<double>& m_noted;
    std::size_t m_next = 0;
};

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
        if (const auto* u = e.As<cad::UnknownEntity>(); u && !DrawsRawEntity(*u))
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

SpaceWalk OutlineSpace(const cad::Drawing& d, const cad::Block* block, TextMeasurer& measurer,
                       const RenderOptions& options) {
    SpaceWalk walk;
    walk.block = block;
    walk.layout = block && block->IsPaperSpace();
    Nowhere nowhere;
    NotedMeasurer noted(measurer, walk.advances);
    walk.outline = walk.layout ? WalkLayout(d, *block, noted, options, nowhere)
                               : WalkModelSpace(d, noted, options, nowhere);
    return walk;
}

void DrawSpace(const cad::Drawing& d, const SpaceWalk& walk, TextMeasurer& measurer,
               const RenderOptions& options, Device& out) {
    NotedWidths widths(measurer, walk.advances);
    if (walk.layout)
        WalkLayout(d, *walk.block, widths, options, out, &walk.outline.fit);
    else
        WalkModelSpace(d, widths, options, out, &walk.outline.fit);
}

std::vector<std::string> ShortfallNotes(const cad::Drawing& d, const SpaceWalk& walk,
                                        const std::string& where) {
    std::vector<std::string> notes;
    if (!walk.block)
        return notes;
    std::set<const cad::Block*> seen;
    Shortfall s;
    CountShortfall(d, *walk.block, walk.layout, seen, s);
    if (!s.notDrawn.empty())
        notes.push_back("not drawn, left out of " + where + ": " + List(s.notDrawn));
    if (!s.frameOnly.empty())
        notes.push_back("pictures left out, frames drawn: " + List(s.frameOnly));
    return notes;
}

} // namespace cadrender
