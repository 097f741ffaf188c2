#include "BudgetDevice.h"

namespace cadrender {

namespace {
// What a primitive costs besides its points where it is held longest: cairo's page record
// keeps about 1 KB of each (its copy of the path in a buffer of 512 bytes, the source, the
// stroke style, two matrices); a display list item is a quarter of that.
constexpr std::size_t kPerItem = 1024;

std::size_t SizeOf(const Path& p) {
    return kPerItem + p.Points().size() * sizeof(Vec2) + p.Ops().size();
}
} // namespace

bool BudgetDevice::Take(std::size_t bytes) {
    if (m_exhausted || bytes > m_left) {
        m_exhausted = true;
        return false;
    }
    m_left -= bytes;
    return true;
}

void BudgetDevice::StrokePath(const Path& path, const Stroke& stroke) {
    if (Take(SizeOf(path) + stroke.dashes.size() * sizeof(double)))
        m_out.StrokePath(path, stroke);
}

void BudgetDevice::FillPath(const Path& path, const Rgb& color) {
    if (Take(SizeOf(path)))
        m_out.FillPath(path, color);
}

void BudgetDevice::FillGradient(const Path& path, const Gradient& g) {
    if (Take(SizeOf(path) + g.stops.size() * sizeof(g.stops[0])))
        m_out.FillGradient(path, g);
}

void BudgetDevice::DrawText(const TextRun& run) {
    if (Take(kPerItem + run.utf8.size() + run.font.family.size()))
        m_out.DrawText(run);
}

} // namespace cadrender
