#include "W2dDevice.h"
#include "ArcGeometry.h"
#include "LinePatterns.h"

#include <algorithm>
#include <cmath>

namespace oddwf {

using cadrender::Path;
using cadrender::Vec2;
using dwf::w2d::LogicalPoint;

namespace {
constexpr double kMaxLogical = 2147483647.0;
// Curves are flattened to within this many logical units (1e-5 of the paper).
constexpr double kFlatness = kLogicalPaperSpan * 1e-5;
// Application dash patterns count in pixels of a 100 dpi rendering of the paper.
constexpr double kDashPixelsPerInch = 100;

std::uint8_t Channel(double v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

Vec2 Bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
    const double u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

double DistanceToChord(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const double len = cadrender::Length(d);
    return len > 0 ? std::abs(cadrender::Cross(d, p - a)) / len : cadrender::Length(p - a);
}

// The points after `from` of a cubic curve, within kFlatness logical units of it.
void FlattenCurve(Vec2 from, Vec2 c1, Vec2 c2, Vec2 to, double scale, std::vector<Vec2>& out) {
    const double bend =
        std::max(DistanceToChord(c1, from, to), DistanceToChord(c2, from, to)) * scale;
    const int n = std::clamp(int(std::ceil(std::sqrt(bend / kFlatness))), 1, 64);
    for (int k = 1; k <= n; ++k)
        out.push_back(Bezier(from, c1, c2, to, double(k) / n));
}
} // namespace

std::vector<dwf::w2d::Rgba> PaperColorMap() {
    std::vector<dwf::w2d::Rgba> map(256, dwf::w2d::Rgba{0, 0, 0, 255});
    for (int i = 1; i < 256; ++i) {
        if (i == 7)
            continue;
        const std::int32_t rgb = cad::AciToRgb(i);
        map[i] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
    }
    return map;
}

W2dDevice::W2dDevice(dwf::w2d::Writer& out, const SheetGeometry& sheet)
    : m_out(out), m_sheet(sheet), m_colorMap(PaperColorMap()) {
    m_out.SetColorMap(m_colorMap);
}

bool W2dDevice::ToLogical(Vec2 p, LogicalPoint& out) const {
    const Vec2 l = m_sheet.ToLogical(p);
    if (!(l.x >= 0 && l.x <= kMaxLogical && l.y >= 0 && l.y <= kMaxLogical))
        return false;
    out = {std::int32_t(std::lround(l.x)), std::int32_t(std::lround(l.y))};
    return true;
}

bool W2dDevice::ToLogical(const std::vector<Vec2>& pts, Points& out) {
    out.clear();
    for (Vec2 p : pts) {
        LogicalPoint l;
        if (!ToLogical(p, l)) {
            ++m_outside;
            return false;
        }
        if (out.empty() || !(out.back() == l))
            out.push_back(l);
    }
    return true;
}

void W2dDevice::UseLayer() {
    const std::string& name = m_style.layer.empty() ? std::string("0") : m_style.layer;
    auto [it, fresh] = m_layers.try_emplace(name, int(m_layers.size()) + 1);
    m_out.SetLayer(it->second, name);
}

void W2dDevice::UseColor(const cadrender::Rgb& rgb) {
    const dwf::w2d::Rgba c{Channel(rgb.r), Channel(rgb.g), Channel(rgb.b), 255};
    const int index = m_style.color.index;
    if (!m_style.color.HasTrueColor() && index >= 1 && index <= 255 && m_colorMap[index] == c)
        m_out.SetColorIndex(std::uint8_t(index));
    else
        m_out.SetColor(c);
}

void W2dDevice::UseStroke(const cadrender::Stroke& stroke) {
    UseLayer();
    UseColor(stroke.color);
    m_out.SetFill(false);
    // Lineweights are page points; wide polylines are drawing units.
    const double logical =
        stroke.widthInDrawingUnits
            ? stroke.width * m_sheet.scale
            : stroke.width / 72.0 * m_sheet.paper.UnitsPerInch() * m_sheet.logicalPerPaperUnit;
    m_out.SetLineWeight(std::int32_t(std::clamp(std::lround(logical), 0L, 1L << 30)));
    if (stroke.dashes.empty()) {
        m_out.SetLinePattern(1);
    } else if (int p = PredefinedLinePattern(m_style.linetype); p > 0) {
        m_out.SetLinePattern(p);
    } else {
        const double pixelsPerLogical =
            kDashPixelsPerInch / (m_sheet.logicalPerPaperUnit * m_sheet.paper.UnitsPerInch());
        std::vector<std::int32_t> onOff;
        for (double d : stroke.dashes)
            onOff.push_back(std::int32_t(std::clamp(
                std::lround(std::abs(d) * m_sheet.scale * pixelsPerLogical), 1L, 10000L)));
        if (onOff.size() % 2)
            onOff.push_back(onOff.back());
        auto [it, fresh] = m_dashPatterns.try_emplace(onOff, 100 + int(m_dashPatterns.size()));
        m_out.SetDashPattern(it->second, onOff);
    }
}

void W2dDevice::WriteRun(std::vector<Vec2>& run, bool fromMove) {
    Points pts;
    if (run.size() >= 2 && ToLogical(run, pts)) {
        // A sub-path from a point to itself is a dot (a point marker); a piece
        // that only rounds to a point (where a line meets an arc) is nothing.
        const bool dot =
            fromMove && std::ranges::all_of(run, [&](Vec2 p) { return p == run.front(); });
        if (pts.size() == 1 && dot)
            pts.push_back(pts.front());
        if (pts.size() >= 2)
            m_out.Polyline(pts);
    }
    run.clear();
}

bool W2dDevice::WriteArc(const Path::ArcSpan& arc) {
    const std::optional<W2dArc> w = ToW2dArc(arc, m_sheet);
    // Arcs a few logical units across are as well drawn by their chords.
    if (!w || w->major < 4)
        return false;
    const double reach = w->major;
    if (w->center.x - reach < 0 || w->center.y - reach < 0 || w->center.x + reach > kMaxLogical ||
        w->center.y + reach > kMaxLogical)
        return false;
    const LogicalPoint c{std::int32_t(std::lround(w->center.x)),
                         std::int32_t(std::lround(w->center.y))};
    const auto major = std::uint32_t(std::lround(w->major)),
               minor = std::uint32_t(std::lround(w->minor));
    const std::uint16_t start = dwf::w2d::AngleUnits(w->start), end = dwf::w2d::AngleUnits(w->end);
    // A partial arc whose ends meet at the format's angle step would read as whole.
    if (!w->full && start == end)
        return false;
    if (w->circle && w->full)
        m_out.Circle(c, major);
    else if (w->circle)
        m_out.CircleArc(c, major, start, end);
    else
        m_out.Ellipse(c, major, minor, w->full ? 0 : start, w->full ? 0 : end,
                      dwf::w2d::AngleUnits(w->tilt));
    return true;
}

void W2dDevice::StrokePath(const Path& path, const cadrender::Stroke& stroke) {
    UseStroke(stroke);
    const auto& ops = path.Ops();
    const auto& pts = path.Points();
    const auto& arcs = path.Arcs();
    std::vector<Vec2> run;
    bool fromMove = false; // the run is a whole sub-path so far
    Vec2 start, current;
    std::size_t p = 0, a = 0;
    for (std::size_t i = 0; i < ops.size();) {
        if (a < arcs.size() && arcs[a].firstOp == i) {
            const Path::ArcSpan& arc = arcs[a++];
            const std::size_t first = p;
            std::size_t count = 0;
            for (std::size_t k = i; k < i + arc.opCount; ++k)
                count += ops[k] == Path::Op::Curve ? 3 : 1;
            if (ops[i] == Path::Op::Move)
                start = pts[p];
            else
                run.push_back(pts[p]); // the line to the arc's start
            const Vec2 arcEnd = pts[first + count - 1];
            WriteRun(run, false);
            if (!WriteArc(arc)) {
                // Drawn by its chords instead, through the exact arc's points.
                for (std::size_t k = first; k < first + count; k += (k == first ? 1 : 3))
                    run.push_back(pts[k == first ? k : k + 2]);
                WriteRun(run, false);
            }
            run = {arcEnd};
            fromMove = false;
            current = arcEnd;
            p = first + count;
            i += arc.opCount;
            continue;
        }
        switch (ops[i]) {
        case Path::Op::Move:
            WriteRun(run, fromMove);
            start = current = pts[p++];
            run = {current};
            fromMove = true;
            break;
        case Path::Op::Line:
            current = pts[p++];
            run.push_back(current);
            break;
        case Path::Op::Curve: {
            const Vec2 end = pts[p + 2];
            FlattenCurve(current, pts[p], pts[p + 1], end, m_sheet.scale, run);
            p += 3;
            current = end;
            break;
        }
        case Path::Op::Close:
            if (!(current == start))
                run.push_back(start);
            WriteRun(run, fromMove);
            current = start;
            run = {current};
            fromMove = false;
            break;
        }
        ++i;
    }
    WriteRun(run, fromMove);
}

std::vector<std::vector<Vec2>> W2dDevice::Flatten(const Path& path) const {
    std::vector<std::vector<Vec2>> out;
    const auto& ops = path.Ops();
    const auto& pts = path.Points();
    const auto& arcs = path.Arcs();
    Vec2 current;
    std::size_t p = 0, a = 0;
    for (std::size_t i = 0; i < ops.size();) {
        if (a < arcs.size() && arcs[a].firstOp == i) {
            // The exact arc, not its curves: fills keep their edges where the drawing has them.
            const Path::ArcSpan& arc = arcs[a++];
            if (ops[i] == Path::Op::Move || out.empty())
                out.emplace_back();
            const double r = arc.radius * arc.map.Scale() * m_sheet.scale;
            const double step =
                r > kFlatness ? 2 * std::sqrt(2 * kFlatness / r) : cadrender::kPi / 4;
            const int n = std::clamp(int(std::ceil(std::abs(arc.a1 - arc.a0) / step)), 1, 4096);
            for (int k = 0; k <= n; ++k) {
                const double t = arc.a0 + (arc.a1 - arc.a0) * k / n;
                out.back().push_back(arc.map.Apply({arc.center.x + arc.radius * std::cos(t),
                                                    arc.center.y + arc.radius * std::sin(t)}));
            }
            for (std::size_t k = i; k < i + arc.opCount; ++k)
                p += ops[k] == Path::Op::Curve ? 3 : 1;
            current = pts[p - 1];
            i += arc.opCount;
            continue;
        }
        switch (ops[i]) {
        case Path::Op::Move:
            out.emplace_back();
            current = pts[p++];
            out.back().push_back(current);
            break;
        case Path::Op::Line:
            current = pts[p++];
            if (out.empty())
                out.emplace_back();
            out.back().push_back(current);
            break;
        case Path::Op::Curve: {
            const Vec2 end = pts[p + 2];
            FlattenCurve(current, pts[p], pts[p + 1], end, m_sheet.scale, out.back());
            p += 3;
            current = end;
            break;
        }
        case Path::Op::Close:
            break; // contours are closed by definition
        }
        ++i;
    }
    return out;
}

void W2dDevice::FillPath(const Path& path, const cadrender::Rgb& color) {
    std::vector<Points> contours;
    for (const auto& sub : Flatten(path)) {
        Points pts;
        if (!ToLogical(sub, pts))
            return;
        if (pts.size() > 1 && pts.front() == pts.back())
            pts.pop_back();
        if (pts.size() >= 3)
            contours.push_back(std::move(pts));
    }
    if (contours.empty())
        return;
    UseLayer();
    UseColor(color);
    m_out.SetFill(true);
    // A contour set even for one contour: it reads as a fill whatever a reader
    // makes of the fill mode.
    m_out.ContourSet(contours);
}

void W2dDevice::DrawText(const cadrender::TextRun& run) {
    if (run.utf8.empty())
        return;
    LogicalPoint at;
    if (!ToLogical(run.toDrawing.Apply({0, 0}), at)) {
        ++m_outside;
        return;
    }
    const Vec2 x = run.toDrawing.ApplyVector({1, 0}) * m_sheet.scale;
    const Vec2 y = run.toDrawing.ApplyVector({0, 1}) * m_sheet.scale;
    const double xl = cadrender::Length(x);
    if (!(xl > 0))
        return;
    const Vec2 xhat = x * (1 / xl), up{-xhat.y, xhat.x};
    // Mirrored text: its up vector points to the baseline's right.
    const bool mirrored = cadrender::Cross(x, y) < 0;
    const double height = std::abs(cadrender::Dot(y, up));
    if (!(height > 0))
        return;
    dwf::w2d::TextFont f;
    f.name = run.font.family.substr(0, run.font.family.find(','));
    f.height = std::int32_t(std::clamp(std::lround(height), 1L, 1L << 30));
    f.rotation = dwf::w2d::AngleUnits(std::atan2(x.y, x.x));
    f.widthScale = std::uint16_t(std::clamp(std::lround(xl / height * 1024), 1L, 65535L));
    f.oblique = dwf::w2d::AngleUnits(std::atan2(cadrender::Dot(y, xhat), height));
    f.bold = run.font.bold;
    f.italic = run.font.italic;
    f.flags = mirrored ? 0x0004 : 0; // mirrored about the baseline
    UseLayer();
    UseColor(run.color);
    m_out.SetFont(f);
    m_out.Text(at, run.utf8);
}

} // namespace oddwf
