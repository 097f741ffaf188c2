#include "cadrender/Renderer.h"
#include "Walker.h"
#include "cadrender/Extents.h"
#include <cmath>
#include <functional>
#include <utility>

namespace cadrender {

namespace {
// The part of a ray or construction line inside `box` (Liang-Barsky).
bool Clip(const UnboundedLine& u, const Box& box, Vec2& a, Vec2& b) {
    double t0 = u.bothWays ? -INFINITY : 0, t1 = INFINITY;
    const double p[4] = {-u.direction.x, u.direction.x, -u.direction.y, u.direction.y};
    const double q[4] = {u.start.x - box.minX, box.maxX - u.start.x, u.start.y - box.minY,
                         box.maxY - u.start.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (!(t0 <= t1) || !std::isfinite(t0) || !std::isfinite(t1))
        return false;
    a = u.start + u.direction * t0;
    b = u.start + u.direction * t1;
    return true;
}
bool Inside(Vec2 p, const Box& b) {
    return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY;
}

// Passes primitives on, noting the box of what has passed since the last Take().
class BoundsTap : public Device {
  public:
    explicit BoundsTap(Device& out) : m_out(out) {}
    void StrokePath(const Path& path, const Stroke& stroke) override {
        Note(StrokeBounds(path, stroke));
        m_out.StrokePath(path, stroke);
    }
    void FillPath(const Path& path, const Rgb& color) override {
        Note(path.Bounds());
        m_out.FillPath(path, color);
    }
    void FillGradient(const Path& path, const Gradient& g) override {
        Note(path.Bounds());
        m_out.FillGradient(path, g);
    }
    void DrawText(const TextRun& run) override {
        Note(TextBounds(run));
        m_out.DrawText(run);
    }
    void BeginEntity(const EntityStyle& style) override { m_out.BeginEntity(style); }
    // What a clip hides adds nothing to the extents.
    void PushClip(const Path& boundary) override {
        Box b = boundary.Bounds();
        if (!m_clips.empty())
            b = b.Intersection(m_clips.back());
        m_clips.push_back(b);
        m_out.PushClip(boundary);
    }
    void PopClip() override {
        if (!m_clips.empty())
            m_clips.pop_back();
        m_out.PopClip();
    }
    Box Take() { return std::exchange(m_box, Box{}); }
    bool Drew() const { return m_drew; }

  private:
    void Note(Box b) {
        if (!m_clips.empty())
            b = b.Intersection(m_clips.back());
        if (!b.Valid())
            return;
        m_box.Merge(b);
        m_drew = true;
    }
    Device& m_out;
    std::vector<Box> m_clips;
    Box m_box;
    bool m_drew = false;
};

WalkResult WalkEntities(const cad::Drawing& d, const cad::Block& space, const Box& savedView,
                        TextMeasurer& measurer, const RenderOptions& options, Device& out,
                        const Box* knownFit) {
    WalkResult result;
    BoundsTap tap(out);
    Walker walker(d, measurer, options, tap);
    // Each entity's own box, so that the fit can tell the drawing from what is out of all
    // proportion with it; none when an earlier walk found the extents.
    std::vector<Box> boxes;
    if (!knownFit)
        boxes.reserve(space.entities.size()); // one block: 32 MB at a million, not 50 as it doubles
    for (const cad::Entity& e : space.entities) {
        const size_t firstPoint = walker.PendingPoints().size();
        if (walker.OverBudget())
            break;
        walker.Draw(e, Context{});
        Box b = tap.Take();
        if (knownFit)
            continue;
        for (size_t i = firstPoint; i < walker.PendingPoints().size(); ++i)
            b.Add(walker.PendingPoints()[i].at);
        boxes.push_back(b);
    }
    result.overBudget = walker.OverBudget();
    if (result.overBudget)
        result.cut = {boxes.size(), space.entities.size(), walker.CutInBlockReference()};
    result.fit = knownFit ? *knownFit : FitExtents(std::move(boxes), savedView);
    result.extents = result.fit;
    // Point markers sized from the drawing come once its extents are known.
    if (!walker.PendingPoints().empty()) {
        const double size = walker.PendingMarkerSize(result.extents);
        for (const auto& p : walker.PendingPoints()) {
            tap.BeginEntity(p.style);
            walker.PointMarker(p.at, size, p.stroke);
            const Box marker = tap.Take();
            if (Inside(p.at, result.extents))
                result.extents.Merge(marker);
        }
    }
    const auto& unbounded = walker.Unbounded();
    if (!unbounded.empty()) {
        Box box = result.extents;
        if (!box.Valid())
            for (const auto& u : unbounded)
                box.Add(u.start);
        if (box.Width() <= 0 && box.Height() <= 0) {
            box.Add(Vec2{box.minX - 1, box.minY - 1});
            box.Add(Vec2{box.maxX + 1, box.maxY + 1});
        }
        for (const auto& u : unbounded) {
            Vec2 a, b;
            if (!Clip(u, box, a, b))
                continue;
            Path path;
            path.MoveTo(a);
            path.LineTo(b);
            tap.BeginEntity(u.style);
            tap.StrokePath(path, u.stroke);
        }
        result.extents.Merge(box);
    }
    result.drew = tap.Drew();
    return result;
}

Scene Recorded(const std::function<WalkResult(Device&)>& walk) {
    Scene scene;
    const WalkResult result = walk(scene.items);
    scene.extents = result.extents;
    scene.overBudget = result.overBudget;
    scene.cut = result.cut;
    return scene;
}

const cad::Block& ModelSpaceOf(const cad::Drawing& d) {
    static const cad::Block kNone;
    const cad::Block* ms = d.FindBlock("*Model_Space");
    return ms ? *ms : kNone;
}

} // namespace

Scene RenderModelSpace(const cad::Drawing& d, TextMeasurer& measurer,
                       const RenderOptions& options) {
    return Recorded([&](Device& out) { return WalkModelSpace(d, measurer, options, out); });
}

Scene RenderLayout(const cad::Drawing& d, const cad::Block& layout, TextMeasurer& measurer,
                   const RenderOptions& options) {
    return Recorded([&](Device& out) { return WalkLayout(d, layout, measurer, options, out); });
}

WalkResult WalkModelSpace(const cad::Drawing& d, TextMeasurer& measurer,
                          const RenderOptions& options, Device& out, const Box* knownFit) {
    return WalkEntities(d, ModelSpaceOf(d), SavedViewWindow(d), measurer, options, out, knownFit);
}

WalkResult WalkLayout(const cad::Drawing& d, const cad::Block& layout, TextMeasurer& measurer,
                      const RenderOptions& options, Device& out, const Box* knownFit) {
    return WalkEntities(d, layout, Box{}, measurer, options, out, knownFit);
}

std::string OverBudgetNote(const BudgetCut& cut) {
    const std::string where = "the page was cut at " + std::to_string(cut.at) + " of " +
                              std::to_string(cut.of) + " entities because ";
    const char* why = cut.inBlockReference
                          ? "block references multiplied the drawing's primitives beyond the budget"
                          : "the drawing's primitives exceeded the budget";
    return "drawing too large to draw in full: " + where + why + "; the rest is left out";
}

} // namespace cadrender
