#include "SheetGeometry.h"

#include <algorithm>
#include <cmath>

namespace oddwf {

std::array<double, 16> SheetGeometry::DrawingToLogical() const {
    return {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1, 0, offsetX, offsetY, 0, 1};
}

std::array<double, 16> SheetGeometry::LogicalToPaper() const {
    const double k = 1 / logicalPerPaperUnit, t = -kLogicalPaperOrigin * k;
    return {k, 0, 0, 0, 0, k, 0, 0, 0, 0, 1, 0, t, t, 0, 1};
}

std::array<double, 16> SheetGeometry::DrawingToPaper() const {
    const double k = scale / logicalPerPaperUnit;
    const double tx = (offsetX - kLogicalPaperOrigin) / logicalPerPaperUnit,
                 ty = (offsetY - kLogicalPaperOrigin) / logicalPerPaperUnit;
    return {k, 0, 0, 0, 0, k, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

std::array<double, 4> SheetGeometry::PaperExtents() const {
    const cadrender::Vec2 lo = ToLogical({window.minX, window.minY});
    const cadrender::Vec2 hi = ToLogical({window.maxX, window.maxY});
    const double k = 1 / logicalPerPaperUnit, o = kLogicalPaperOrigin;
    return {(lo.x - o) * k, (lo.y - o) * k, (hi.x - o) * k, (hi.y - o) * k};
}

SheetGeometry FitSheet(const cadrender::Box& extents, const Paper& paper) {
    SheetGeometry g;
    g.paper = paper;
    g.logicalPerPaperUnit = kLogicalPaperSpan / std::max(paper.width, paper.height);
    cadrender::Box w = extents;
    if (!w.Valid()) {
        w = {};
        w.Add({0, 0});
    }
    // A point or a straight line still gets an area to sit in.
    const double pad = std::max({w.Width(), w.Height(), 1.0}) * 0.5;
    if (w.Width() <= 0) {
        w.minX -= pad;
        w.maxX += pad;
    }
    if (w.Height() <= 0) {
        w.minY -= pad;
        w.maxY += pad;
    }
    g.window = w;
    const double margin = std::min(paper.width, paper.height) * 0.04;
    const double fit =
        std::min((paper.width - 2 * margin) / w.Width(), (paper.height - 2 * margin) / w.Height());
    g.scale = fit * g.logicalPerPaperUnit;
    const double cx = (w.minX + w.maxX) / 2, cy = (w.minY + w.maxY) / 2;
    g.offsetX = kLogicalPaperOrigin + paper.width / 2 * g.logicalPerPaperUnit - cx * g.scale;
    g.offsetY = kLogicalPaperOrigin + paper.height / 2 * g.logicalPerPaperUnit - cy * g.scale;
    return g;
}

Paper ModelPaper(const Paper* layoutPaper, const cadrender::Box& extents) {
    Paper p =
        layoutPaper && layoutPaper->width > 0 && layoutPaper->height > 0 ? *layoutPaper : Paper{};
    const bool wide = !extents.Valid() || extents.Width() >= extents.Height();
    if (wide != (p.width >= p.height))
        std::swap(p.width, p.height);
    return p;
}

} // namespace oddwf
