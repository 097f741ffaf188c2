#include "cadrender/Renderer.h"
#include "Walker.h"
#include <cmath>

namespace cadrender {

namespace {
// The part of a ray or construction line inside `box` (Liang-Barsky).
bool Clip(const UnboundedLine& u, const Box& box, Vec2& a, Vec2& b)
{
    double t0 = u.bothWays ? -INFINITY : 0, t1 = INFINITY;
    const double p[4] = {-u.direction.x, u.direction.x, -u.direction.y, u.direction.y};
    const double q[4] = {u.start.x - box.minX, box.maxX - u.start.x, u.start.y - box.minY, box.maxY - u.start.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
    }
    if (!(t0 <= t1) || !std::isfinite(t0) || !std::isfinite(t1)) return false;
    a = u.start + u.direction * t0;
    b = u.start + u.direction * t1;
    return true;
}
} // namespace

Scene RenderModelSpace(const cad::Drawing& d, TextMeasurer& measurer, const RenderOptions& options)
{
    Scene scene;
    Walker walker(d, measurer, options, scene.items);
    if (const cad::Block* ms = d.FindBlock("*Model_Space")) walker.Entities(ms->entities, Context{});
    scene.extents = scene.items.Bounds();
    // Point markers sized from the drawing come once its extents are known.
    if (!walker.PendingPoints().empty()) {
        for (const auto& p : walker.PendingPoints()) scene.extents.Add(p.at);
        const double size = walker.PendingMarkerSize(scene.extents);
        for (const auto& p : walker.PendingPoints()) walker.PointMarker(p.at, size, p.stroke);
        scene.extents = scene.items.Bounds();
    }
    const auto& unbounded = walker.Unbounded();
    if (unbounded.empty()) return scene;
    Box box = scene.extents;
    if (!box.Valid())
        for (const auto& u : unbounded) box.Add(u.start);
    if (box.Width() <= 0 && box.Height() <= 0) {
        box.Add(Vec2{box.minX - 1, box.minY - 1});
        box.Add(Vec2{box.maxX + 1, box.maxY + 1});
    }
    for (const auto& u : unbounded) {
        Vec2 a, b;
        if (!Clip(u, box, a, b)) continue;
        Path path;
        path.MoveTo(a);
        path.LineTo(b);
        scene.items.StrokePath(path, u.stroke);
    }
    scene.extents.Merge(box);
    return scene;
}

} // namespace cadrender
