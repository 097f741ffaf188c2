#include "cadrender/DisplayList.h"

namespace cadrender {

Box StrokeBounds(const Path& path, const Stroke& stroke) {
    Box b = path.Bounds();
    if (stroke.widthInDrawingUnits && b.Valid()) {
        double h = stroke.width / 2;
        b.Add(Vec2{b.minX - h, b.minY - h});
        b.Add(Vec2{b.maxX + h, b.maxY + h});
    }
    return b;
}

void DisplayList::StrokePath(const Path& path, const Stroke& stroke) {
    m_items.push_back({StrokeItem{path, stroke}, StrokeBounds(path, stroke), CurrentStyle()});
}

void DisplayList::FillPath(const Path& path, const Rgb& color) {
    m_items.push_back({FillItem{path, color}, path.Bounds(), CurrentStyle()});
}
void DisplayList::FillGradient(const Path& path, const Gradient& g) {
    m_items.push_back({GradientItem{path, g}, path.Bounds(), CurrentStyle()});
}
void DisplayList::DrawText(const TextRun& run) {
    m_items.push_back({run, TextBounds(run), CurrentStyle()});
}

void DisplayList::PushClip(const Path& boundary) {
    m_items.push_back({ClipItem{true, boundary}, Box{}, CurrentStyle()});
}
void DisplayList::PopClip() {
    m_items.push_back({ClipItem{false, {}}, Box{}, CurrentStyle()});
}

void DisplayList::BeginEntity(const EntityStyle& style) {
    if (m_styles.empty() || !(m_styles.back() == style))
        m_styles.push_back(style);
}

void DisplayList::Play(const Item& item, Device& device, int& style) const {
    if (item.style != style && item.style >= 0)
        device.BeginEntity(m_styles[item.style]);
    style = item.style;
    if (auto* s = std::get_if<StrokeItem>(&item.what))
        device.StrokePath(s->path, s->stroke);
    else if (auto* f = std::get_if<FillItem>(&item.what))
        device.FillPath(f->path, f->color);
    else if (auto* g = std::get_if<GradientItem>(&item.what))
        device.FillGradient(g->path, g->gradient);
    else if (auto* c = std::get_if<ClipItem>(&item.what))
        c->push ? device.PushClip(c->boundary) : device.PopClip();
    else
        device.DrawText(std::get<TextRun>(item.what));
}

void DisplayList::Replay(Device& device) const {
    int style = -1;
    for (const auto& item : m_items)
        Play(item, device, style);
}

void DisplayList::Replay(Device& device, const Box& visible) const {
    int style = -1;
    for (const auto& item : m_items)
        if (item.bounds.Overlaps(visible) || std::holds_alternative<ClipItem>(item.what))
            Play(item, device, style);
}

Box TextBounds(const TextRun& run) {
    Box b;
    for (Vec2 p : {Vec2{0, -0.3}, Vec2{run.advance, -0.3}, Vec2{0, 1.0}, Vec2{run.advance, 1.0}})
        b.Add(run.toDrawing.Apply(p));
    return b;
}

Box DisplayList::Bounds() const {
    return Bounds(0);
}

Box DisplayList::Bounds(size_t first) const {
    Box b;
    for (size_t i = first; i < m_items.size(); ++i)
        b.Merge(m_items[i].bounds);
    return b;
}

} // namespace cadrender
