#include "CadBuilder.h"

#include "CurveFit.h"
#include "PageBackground.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pdf2cad {
namespace {

cad::Vec3 At(Point p, Point offset) {
    return {p.x + offset.x, p.y + offset.y, 0};
}

cad::Entity EntityOn(const std::string& layer, const Rgb& color) {
    cad::Entity e;
    e.layer = layer;
    e.color = cad::Color::Rgb(color.r, color.g, color.b);
    return e;
}

// A chain of cubic pieces as one clamped cubic B-spline: each joint is a knot
// of multiplicity three, which reproduces the Bézier pieces exactly.
cad::Spline BezierSpline(Point start, const std::vector<const Segment*>& pieces, Point offset) {
    cad::Spline spline;
    spline.degree = 3;
    spline.flags = 8; // planar
    spline.controlPoints.push_back(At(start, offset));
    for (const Segment* seg : pieces) {
        spline.controlPoints.push_back(At(seg->c1, offset));
        spline.controlPoints.push_back(At(seg->c2, offset));
        spline.controlPoints.push_back(At(seg->to, offset));
    }
    const int n = int(pieces.size());
    spline.knots.assign(4, 0.0);
    for (int i = 1; i < n; ++i)
        spline.knots.insert(spline.knots.end(), 3, double(i));
    spline.knots.insert(spline.knots.end(), 4, double(n));
    return spline;
}

cad::LwVertex VertexAt(Point p, Point offset) {
    return {p.x + offset.x, p.y + offset.y, 0, 0, 0};
}

} // namespace

int LineweightFor(double widthMm) {
    static const int kSteps[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    const double hundredths = widthMm * 100;
    int best = kSteps[0];
    for (int step : kSteps)
        if (std::fabs(step - hundredths) < std::fabs(best - hundredths))
            best = step;
    return best;
}

std::string LayerName(const std::string& groupName) {
    std::string name;
    for (unsigned char c : groupName)
        name += (c < 0x20 ||
                 std::string_view("<>/\\\":;?*|=`,").find(char(c)) != std::string_view::npos)
                    ? '_'
                    : char(c);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name.empty() ? std::string("Layer") : name;
}

CadBuilder::CadBuilder(cad::Drawing& drawing, std::vector<std::string> hiddenLayers,
                       EntitySink sink)
    : m_drawing(drawing), m_hidden(std::move(hiddenLayers)), m_sink(std::move(sink)) {
    // Millimetres, metric measurement.
    m_drawing.SetHeader("$INSUNITS", {cad::Tag(70, 4)});
    m_drawing.SetHeader("$MEASUREMENT", {cad::Tag(70, 1)});
}

void SetPagesExtent(cad::Drawing& drawing, Point pagesMax) {
    cad::Tags low, high, lowLimit, highLimit;
    cad::AppendPoint(low, 10, {0, 0, 0});
    cad::AppendPoint(high, 10, {pagesMax.x, pagesMax.y, 0});
    cad::AppendPoint(lowLimit, 10, {0, 0, 0}, false);
    cad::AppendPoint(highLimit, 10, {pagesMax.x, pagesMax.y, 0}, false);
    drawing.SetHeader("$EXTMIN", low);
    drawing.SetHeader("$EXTMAX", high);
    drawing.SetHeader("$LIMMIN", lowLimit);
    drawing.SetHeader("$LIMMAX", highLimit);
}

std::string CadBuilder::LayerFor(const PageGraphics& page, int index) {
    if (index < 0 || size_t(index) >= page.layers.size())
        return "0";
    const std::string& group = page.layers[size_t(index)];
    const std::string name = LayerName(group);
    if (!m_drawing.tables.layers.Find(name)) {
        cad::Layer layer;
        layer.name = name;
        layer.color = cad::Color::Index(7);
        if (std::find(m_hidden.begin(), m_hidden.end(), group) != m_hidden.end())
            layer.color.index = -7; // off
        m_drawing.tables.layers.records.push_back(layer);
    }
    return name;
}

void CadBuilder::BeginPage(Point offset) {
    m_offset = offset;
    m_underAll = true;
}

void CadBuilder::AddShape(const PageGraphics& page, const Shape& shape) {
    // Only what lies under everything else is the page's background.
    m_underAll = m_underAll && IsPageBackground(shape, page);
    if (m_underAll)
        return;
    const std::string layer = LayerFor(page, shape.layer);
    if (shape.filled)
        AddFill(shape, layer);
    else
        AddStroke(shape, layer);
}

void CadBuilder::AddStroke(const Shape& shape, const std::string& layer) {
    const Point offset = m_offset;
    cad::Entity base = EntityOn(layer, shape.color);
    base.lineweight = LineweightFor(shape.lineWidthMm);
    base.linetype = LinetypeFor(shape.dashMm);
    for (const SubPath& sub : shape.subpaths) {
        // Straight runs become lines or polylines; curved runs circles, arcs
        // or splines.
        Point from = sub.start;
        size_t i = 0;
        const size_t count = sub.segments.size();
        const bool onlyLines = std::none_of(sub.segments.begin(), sub.segments.end(),
                                            [](const Segment& s) { return s.cubic; });
        while (i < count) {
            cad::Entity e = base;
            if (sub.segments[i].cubic) {
                std::vector<const Segment*> pieces;
                while (i < count && sub.segments[i].cubic)
                    pieces.push_back(&sub.segments[i++]);
                const Point runStart = from;
                from = pieces.back()->to;
                CircularRun arc;
                if (!FitCircle(runStart, pieces, arc))
                    e.data = BezierSpline(runStart, pieces, offset);
                else if (std::fabs(arc.sweepDeg) > 359.5 && Same(runStart, from))
                    e.data = cad::Circle{At(arc.center, offset), arc.radius};
                else {
                    // Arcs run counter-clockwise from their start angle.
                    const double a0 = arc.sweepDeg > 0 ? arc.startDeg : arc.startDeg + arc.sweepDeg;
                    const double start = a0 < 0 ? a0 + 360 : a0;
                    double end = start + std::fabs(arc.sweepDeg);
                    if (end >= 360)
                        end -= 360;
                    e.data = cad::Arc{At(arc.center, offset), arc.radius, start, end};
                }
            } else {
                cad::LwPolyline poly;
                poly.vertices.push_back(VertexAt(from, offset));
                while (i < count && !sub.segments[i].cubic) {
                    from = sub.segments[i++].to;
                    poly.vertices.push_back(VertexAt(from, offset));
                }
                const bool closes =
                    onlyLines && (sub.closed || Same(from, sub.start)) && poly.vertices.size() > 2;
                if (closes) {
                    if (Same(from, sub.start))
                        poly.vertices.pop_back();
                    poly.flags = 1;
                }
                if (poly.vertices.size() == 2 && !closes)
                    e.data = cad::Line{{poly.vertices[0].x, poly.vertices[0].y, 0},
                                       {poly.vertices[1].x, poly.vertices[1].y, 0}};
                else
                    e.data = std::move(poly);
            }
            m_sink(e);
        }
        // A closed outline with curves gets its closing edge drawn as well.
        if (!onlyLines && sub.closed && !Same(from, sub.start)) {
            cad::Entity e = base;
            e.data = cad::Line{At(from, offset), At(sub.start, offset)};
            m_sink(e);
        }
    }
}

void CadBuilder::AddFill(const Shape& shape, const std::string& layer) {
    const Point offset = m_offset;
    cad::Hatch hatch;
    hatch.pattern = "SOLID";
    hatch.solid = true;
    hatch.style = 0; // odd parity: islands stay open, as in even-odd fills
    hatch.patternType = 1;
    for (const SubPath& sub : shape.subpaths) {
        if (sub.segments.empty())
            continue;
        cad::HatchPath path;
        path.flags = 1; // external
        const bool onlyLines = std::none_of(sub.segments.begin(), sub.segments.end(),
                                            [](const Segment& s) { return s.cubic; });
        const bool onlyCurves = std::all_of(sub.segments.begin(), sub.segments.end(),
                                            [](const Segment& s) { return s.cubic; });
        std::vector<const Segment*> pieces;
        for (const Segment& seg : sub.segments)
            pieces.push_back(&seg);
        CircularRun circle;
        if (onlyCurves && Same(sub.segments.back().to, sub.start) &&
            FitCircle(sub.start, pieces, circle) && std::fabs(circle.sweepDeg) > 359.5) {
            // A filled disc: one full arc, which has no way round to get wrong.
            cad::HatchEdge edge;
            edge.kind = cad::HatchEdge::ArcEdge;
            edge.p1 = At(circle.center, offset);
            edge.radius = circle.radius;
            edge.startAngle = 0;
            edge.endAngle = 360;
            edge.ccw = true;
            path.edges.push_back(edge);
        } else if (onlyLines) {
            path.flags |= 2;
            path.polyline.push_back(VertexAt(sub.start, offset));
            for (const Segment& seg : sub.segments)
                path.polyline.push_back(VertexAt(seg.to, offset));
            if (Same(sub.segments.back().to, sub.start))
                path.polyline.pop_back();
            if (path.polyline.size() < 3)
                continue;
        } else {
            Point from = sub.start;
            for (const Segment& seg : sub.segments) {
                cad::HatchEdge edge;
                if (seg.cubic) {
                    edge.kind = cad::HatchEdge::SplineEdge;
                    edge.spline = BezierSpline(from, {&seg}, offset);
                } else {
                    edge.kind = cad::HatchEdge::LineEdge;
                    edge.p1 = At(from, offset);
                    edge.p2 = At(seg.to, offset);
                }
                path.edges.push_back(std::move(edge));
                from = seg.to;
            }
            // A fill is always closed, whether the path says so or not.
            if (!Same(from, sub.start)) {
                cad::HatchEdge edge;
                edge.p1 = At(from, offset);
                edge.p2 = At(sub.start, offset);
                path.edges.push_back(std::move(edge));
            }
        }
        hatch.paths.push_back(std::move(path));
    }
    if (hatch.paths.empty())
        return;
    cad::Entity e = EntityOn(layer, shape.color);
    e.data = std::move(hatch);
    m_sink(e);
}

std::string CadBuilder::LinetypeFor(const std::vector<double>& dashMm) {
    if (dashMm.empty())
        return {};
    // Named after its pattern in hundredths of a millimetre, so that equal
    // dashes share one linetype.
    std::string name = "PDF_DASH";
    cad::Linetype linetype;
    for (size_t i = 0; i < dashMm.size(); ++i) {
        const long hundredths = std::lround(dashMm[i] * 100);
        name += "_" + std::to_string(hundredths);
        cad::LinetypeElement element;
        element.length = (i % 2 ? -1.0 : 1.0) * double(hundredths) / 100;
        linetype.patternLength += double(hundredths) / 100;
        linetype.elements.push_back(element);
    }
    if (!(linetype.patternLength > 0))
        return {};
    if (!m_drawing.tables.linetypes.Find(name)) {
        linetype.name = name;
        linetype.description = "Dashes of the PDF";
        m_drawing.tables.linetypes.records.push_back(std::move(linetype));
    }
    return name;
}

std::string CadBuilder::StyleFor(FontKind font) {
    // Text styles with common TrueType faces of each kind, so that a CAD
    // program draws the text with widths close to the PDF's.
    struct Face {
        FontKind kind;
        const char* style;
        const char* file;
    };
    static const Face kFaces[] = {
        {FontKind::Sans, "PDF_Sans", "arial.ttf"},
        {FontKind::Serif, "PDF_Serif", "times.ttf"},
        {FontKind::Mono, "PDF_Mono", "cour.ttf"},
    };
    const Face* face = &kFaces[0];
    for (const Face& f : kFaces)
        if (f.kind == font)
            face = &f;
    if (!m_drawing.tables.styles.Find(face->style)) {
        cad::TextStyle style;
        style.name = face->style;
        style.font = face->file;
        m_drawing.tables.styles.records.push_back(style);
    }
    return face->style;
}

void CadBuilder::AddText(const PageGraphics& page, const TextRun& run) {
    const std::string layer = LayerFor(page, run.layer);
    const Point offset = m_offset;
    cad::Text text;
    text.insert = At(run.origin, offset);
    text.style = StyleFor(run.font);
    // Fitted between the ends of its baseline: the text covers the same
    // stretch as in the PDF whatever the CAD font's widths.
    if (Distance(run.origin, run.end) > run.heightMm * 0.05) {
        text.hAlign = 5;
        text.alignPoint = At(run.end, offset);
    }
    text.height = run.heightMm;
    text.rotation = run.angleDeg < 0 ? run.angleDeg + 360 : run.angleDeg;
    text.widthFactor = std::clamp(run.widthFactor, 0.01, 100.0);
    text.value = run.text;
    cad::Entity e = EntityOn(layer, run.color);
    e.data = std::move(text);
    m_sink(e);
}

} // namespace pdf2cad
