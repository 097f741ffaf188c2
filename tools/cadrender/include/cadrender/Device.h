#pragma once
#include "cadrender/Path.h"
#include <cad/Color.h>
#include <string>
#include <vector>

namespace cadrender {

struct Rgb {
    double r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Stroke {
    Rgb color;
    // Width in page points, or in drawing units when `widthInDrawingUnits`
    // (wide polylines scale with the drawing, lineweights do not).
    double width = 0;
    bool widthInDrawingUnits = false;
    // Dash lengths in drawing units, on/off alternating; empty: continuous.
    std::vector<double> dashes;
};

struct Font {
    std::string family; // a fontconfig family list, e.g. "DejaVu Sans,Noto Sans CJK SC"
    bool bold = false, italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// One line of text. Text space: origin on the baseline at the start, x along
// the baseline, y up, one unit = the text height; `toDrawing` maps it into
// the plan view (height, width factor, rotation, slant and mirroring included).
struct TextRun {
    std::string utf8;
    Font font;
    Affine2 toDrawing;
    double advance = 0; // width in text units (from the measurer)
    Rgb color;
};

// A blend of colours for a fill (plan view): along the line from `from` to `to`, or
// radial, from the circle of radius r0 about `from` to that of r1 about `to`. Before
// the first stop and after the last the end colours go on.
struct Gradient {
    bool radial = false;
    Vec2 from, to;
    double r0 = 0, r1 = 0;
    std::vector<std::pair<double, Rgb>> stops; // offsets 0..1, increasing
};

// The colour of a gradient at offset t (0..1) between its stops.
inline Rgb GradientColorAt(const Gradient& g, double t) {
    if (g.stops.empty())
        return {};
    if (t <= g.stops.front().first)
        return g.stops.front().second;
    for (std::size_t i = 1; i < g.stops.size(); ++i) {
        const auto& [t1, c1] = g.stops[i];
        if (t <= t1) {
            const auto& [t0, c0] = g.stops[i - 1];
            const double k = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
            return {c0.r + (c1.r - c0.r) * k, c0.g + (c1.g - c0.g) * k, c0.b + (c1.b - c0.b) * k};
        }
    }
    return g.stops.back().second;
}

// The entity whose primitives follow, its properties resolved (ByLayer,
// ByBlock): for back ends that keep a drawing's structure (layers, colour
// numbers, lineweights) rather than only what it looks like.
struct EntityStyle {
    std::string layer;
    cad::Color color;
    int lineweight = 25; // 1/100 mm
    std::string linetype;
    friend bool operator==(const EntityStyle&, const EntityStyle&) = default;
};

// One drawing interface, many back ends: the renderer walks the drawing and
// calls these with plan-view geometry; a back end turns them into PDF, pixels,
// bounds or a recording.
class Device {
  public:
    virtual ~Device() = default;
    virtual void StrokePath(const Path& path, const Stroke& stroke) = 0;
    // Even-odd fill.
    virtual void FillPath(const Path& path, const Rgb& color) = 0;
    // Even-odd fill with a gradient; a back end without gradients fills in its middle colour.
    virtual void FillGradient(const Path& path, const Gradient& g) {
        FillPath(path, GradientColorAt(g, 0.5));
    }
    virtual void DrawText(const TextRun& run) = 0;
    // Announces the entity drawn next; back ends that only paint ignore it.
    virtual void BeginEntity(const EntityStyle&) {}
    // What is drawn until the matching PopClip shows only inside `boundary` (plan view,
    // even-odd); clips nest, each within the ones before. Devices that pass primitives
    // on pass these on too, whatever else they drop, so that pushes and pops pair up.
    virtual void PushClip(const Path&) {}
    virtual void PopClip() {}
};

// Widths of text, in text heights, for alignment, wrapping and bounds.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual double Advance(const std::string& utf8, const Font& font) = 0;
};

} // namespace cadrender
