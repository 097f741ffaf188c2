#include "cadrender/DisplayList.h"

namespace cadrender {

void DisplayList::StrokePath(const Path& path, const Stroke& stroke) { m_items.emplace_back(StrokeItem{path, stroke}); }
void DisplayList::FillPath(const Path& path, const Rgb& color) { m_items.emplace_back(FillItem{path, color}); }
void DisplayList::DrawText(const TextRun& run) { m_items.emplace_back(run); }

void DisplayList::Replay(Device& device) const
{
    for (const auto& item : m_items) {
        if (auto* s = std::get_if<StrokeItem>(&item)) device.StrokePath(s->path, s->stroke);
        else if (auto* f = std::get_if<FillItem>(&item)) device.FillPath(f->path, f->color);
        else device.DrawText(std::get<TextRun>(item));
    }
}

Box TextBounds(const TextRun& run)
{
    Box b;
    for (Vec2 p : {Vec2{0, -0.3}, Vec2{run.advance, -0.3}, Vec2{0, 1.0}, Vec2{run.advance, 1.0}})
        b.Add(run.toDrawing.Apply(p));
    return b;
}

Box DisplayList::Bounds() const
{
    Box b;
    for (const auto& item : m_items) {
        if (auto* s = std::get_if<StrokeItem>(&item)) {
            Box pb = s->path.Bounds();
            if (s->stroke.widthInDrawingUnits && pb.Valid()) {
                double h = s->stroke.width / 2;
                pb.Add(Vec2{pb.minX - h, pb.minY - h});
                pb.Add(Vec2{pb.maxX + h, pb.maxY + h});
            }
            b.Add(pb);
        } else if (auto* f = std::get_if<FillItem>(&item)) {
            b.Add(f->path.Bounds());
        } else {
            b.Add(TextBounds(std::get<TextRun>(item)));
        }
    }
    return b;
}

} // namespace cadrender
