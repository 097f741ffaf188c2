#include "cadrender/Renderer.h"
#include "Walker.h"
#include "cadrender/Extents.h"
#include <cmath>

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

Scene RenderEntities(const cad::Drawing& d, const cad::Block& space, const Box& savedView,
                     TextMeasurer& measurer, const RenderOptions& options) {
    Scene scene;
    Walker walker(d, measurer, options, scene.items);
    // Each entity's own box, so that the fit can tell the drawing from what is out of all
    // proportion with it.
    std::vector<Box> boxes;
    for (const cad::Entity& e : space.entities) {
        const size_t firstItem = scene.items.Size(), firstPoint = walker.PendingPoints().size();
        if (walker.OverBudget())
            break;
        walker.Draw(e, Context{});
        Box b = scene.items.Bounds(firstItem);
        for (size_t i = firstPoint; i < walker.PendingPoints().size(); ++i)
            b.Add(walker.PendingPoints()[i].at);
        boxes.push_back(b);
    }
    scene.overBudget = walker.OverBudget();
    scene.extents = FitExtents(boxes, savedView);
    // Point markers sized from the drawing come once its extents are known.
    if (!walker.PendingPoints().empty()) {
        const double size = walker.PendingMarkerSize(scene.extents);
        for (const auto& p : walker.PendingPoints()) {
            const size_t first = scene.items.Size();
            scene.items.BeginEntity(p.style);
            walker.PointMarker(p.at, size, p.stroke);
            if (Inside(p.at, scene.extents))
                scene.extents.Merge(scene.items.Bounds(first));
        }
    }
    const auto& unbounded = walker.Unbounded();
    if (unbounded.empty())
        return scene;
    Box box = scene.extents;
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
        scene.items.BeginEntity(u.style);
        scene.items.StrokePath(path, u.stroke);
    }
    scene.extents.Merge(box);
    return scene;
}

} // namespace

Scene RenderModelSpace(const cad::Drawing& d, TextMeasurer& measurer,
                       const RenderOptions& options) {
    static const cad::Block kNone;
    const cad::Block* ms = d.FindBlock("*Model_Space");
    return RenderEntities(d, ms ? *ms : kNone, SavedViewWindow(d), measurer, options);
}

Scene RenderLayout(const cad::Drawing& d, const cad::Block& layout, TextMeasurer& measurer,
                   const RenderOptions& options) {
    return RenderEntities(d, layout, Box{}, measurer, options);
}

} // namespace cadrender
