#include "cadrender/Extents.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace cadrender {

namespace {
double Size(const Box& b) {
    return b.Valid() ? std::max(b.Width(), b.Height()) : 0;
}

Box UnionWithout(const std::vector<Box>& boxes, const std::vector<bool>& out, size_t skip) {
    Box b;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (i != skip && !out[i])
            b.Merge(boxes[i]);
    return b;
}

// Entities holding a side of `all`: only their removal can shrink it.
std::vector<size_t> OnTheSides(const std::vector<Box>& boxes, const std::vector<bool>& out,
                               const Box& all) {
    std::vector<size_t> found;
    for (auto side : {&Box::minX, &Box::minY, &Box::maxX, &Box::maxY})
        for (size_t i = 0; i < boxes.size(); ++i)
            if (!out[i] && boxes[i].*side == all.*side) {
                if (std::find(found.begin(), found.end(), i) == found.end())
                    found.push_back(i);
                break;
            }
    return found;
}
} // namespace

Box FitExtents(std::vector<Box> boxes, const Box& savedView) {
    // In place: a copy would come on top of a full page at a million entities.
    std::erase_if(boxes, [](const Box& b) { return !b.Valid(); });
    Box all = UnionWithout(boxes, std::vector<bool>(boxes.size()), boxes.size());
    // Only a small minority may be left out: one per twenty entities, a few at most.
    const size_t mayLeaveOut = std::min<size_t>(8, boxes.size() / 20);
    if (mayLeaveOut == 0 || Size(all) <= 0)
        return all;
    if (Size(savedView) * 2 >= Size(all))
        return all;
    std::vector<bool> out(boxes.size());
    Box rest = all;
    for (size_t k = 0; k < mayLeaveOut; ++k) {
        size_t best = boxes.size();
        Box bestRest;
        for (size_t i : OnTheSides(boxes, out, rest)) {
            Box r = UnionWithout(boxes, out, i);
            if (best == boxes.size() || Size(r) < Size(bestRest))
                best = i, bestRest = r;
        }
        if (best == boxes.size() || Size(bestRest) <= 0)
            break;
        out[best] = true;
        rest = bestRest;
        if (Size(all) > kOutlierRatio * Size(rest))
            return rest;
    }
    return all;
}

Box SavedViewWindow(const cad::Drawing& d) {
    const cad::GenericRecord* vp = d.tables.vports.Find("*Active");
    if (!vp)
        return {};
    std::map<int, double> v;
    for (const cad::Tag& t : vp->extra)
        if (!v.count(t.code))
            v[t.code] = t.AsDouble();
    auto get = [&](int code, double fallback) { return v.count(code) ? v[code] : fallback; };
    const double dx = get(16, 0), dy = get(26, 0), dz = get(36, 1);
    const double height = get(40, 0), aspect = get(41, 0);
    // A twisted or tilted view has no axis-aligned window in plan view.
    if (!(dz > 0) || std::hypot(dx, dy) > 1e-9 * dz || std::abs(get(51, 0)) > 1e-9)
        return {};
    if (!(height > 0) || !(aspect > 0) || !std::isfinite(height * aspect))
        return {};
    const double cx = get(12, 0) + get(17, 0), cy = get(22, 0) + get(27, 0);
    Box b;
    b.Add(Vec2{cx - height * aspect / 2, cy - height / 2});
    b.Add(Vec2{cx + height * aspect / 2, cy + height / 2});
    return b;
}

} // namespace cadrender
