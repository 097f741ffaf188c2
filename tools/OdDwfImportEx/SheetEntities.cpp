#include "SheetEntities.h"
#include <algorithm>
#include <cmath>
#include <span>

namespace dwfimport {
namespace {

using dwf::w2d::Primitive;
using dwf::w2d::Shape;
constexpr double Pi = 3.14159265358979323846;

constexpr int kLineweights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

constexpr std::uint32_t ParagraphStart = 0x20, ParagraphEnd = 0x40;

} // namespace

class EntityBuilder::Impl {
  public:
    Impl(const SheetMapping& map, const LayerNamer& layerOf, std::size_t expected)
        : m_map(map), m_layerOf(layerOf) {
        m_out.entities.reserve(expected);
    }

    void Take(std::vector<Primitive>& batch) {
        for (Primitive& p : batch) {
            // Texts from one with the paragraph-start flag to the next with the end flag
            // are one paragraph; a paragraph that anything else breaks is none.
            if (!m_held.empty() && p.shape != Shape::Text)
                Release();
            if (!m_held.empty() || (p.shape == Shape::Text && (p.font.flags & ParagraphStart) &&
                                    !(p.font.flags & ParagraphEnd))) {
                m_held.push_back(std::move(p));
                if (m_held.back().font.flags & ParagraphEnd && m_held.size() > 1) {
                    AddParagraph(m_held);
                    m_held.clear();
                }
                continue;
            }
            Add(p);
        }
    }

    SheetEntities Finish() {
        Release();
        return std::move(m_out);
    }

  private:
    const SheetMapping& m_map;
    LayerNamer m_layerOf;
    SheetEntities m_out;
    std::vector<Primitive> m_held; // an open paragraph's texts

    void Release() {
        for (Primitive& p : m_held)
            Add(p);
        m_held.clear();
    }

    cad::Vec3 At(const dwf::w2d::Point& p) const { return {m_map.X(p), m_map.Y(p), 0}; }
    bool Mirrored() const { return m_map.a * m_map.d - m_map.b * m_map.c < 0; }
    // An angle of the stream (degrees) on the drawing.
    double Angle(double deg) const {
        return Mirrored() ? m_map.RotationDeg() - deg : m_map.RotationDeg() + deg;
    }

    // White and black are the sheet's foreground: colour 7, which CAD programs
    // show black on white paper and white on a dark screen.
    static cad::Color ColorOf(std::uint32_t rgba) {
        std::uint32_t rgb = rgba >> 8;
        if (rgb == 0xFFFFFF || rgb == 0)
            return cad::Color::Index(7);
        return cad::Color::Rgb(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    }

    cad::Entity& New(const Primitive& p, cad::EntityData data) {
        cad::Entity& e = m_out.entities.emplace_back();
        const auto& r = p.rendition;
        e.layer = m_layerOf(r.layer);
        e.color = ColorOf(r.rgba);
        if (std::uint8_t alpha = std::uint8_t(r.rgba); alpha < 255)
            e.transparency = 1.0 - alpha / 255.0;
        e.invisible = !r.visible;
        if (m_map.paperToMm > 0)
            e.lineweight = NearestLineweight(double(r.lineWeight) * m_map.paperToMm);
        if (!r.linePattern.empty())
            ++m_out.leftOut["line pattern " + r.linePattern + " (drawn solid)"];
        e.data = std::move(data);
        return e;
    }

    void Add(Primitive& p) {
        switch (p.shape) {
        case Shape::Polyline:
            AddPolyline(p);
            break;
        case Shape::Polygon:
            AddFill(p, {std::uint32_t(p.points.size())});
            break;
        case Shape::ContourSet:
            AddFill(p, p.contourSizes);
            break;
        case Shape::Arc:
            AddArc(p);
            break;
        case Shape::Text:
            AddText(p);
            break;
        case Shape::Triangles:
            for (std::size_t i = 2; i < p.points.size(); ++i) {
                cad::Solid s;
                s.corners = {At(p.points[i - 2]), At(p.points[i - 1]), At(p.points[i]),
                             At(p.points[i])};
                New(p, s);
            }
            break;
        case Shape::Markers:
            for (const auto& pt : p.points)
                New(p, cad::Point{At(pt)});
            break;
        case Shape::Bezier:
            AddBezier(p);
            break;
        case Shape::Image:
            AddImage(p);
            break;
        }
    }

    void AddPolyline(const Primitive& p) {
        const auto& pts = p.points;
        if (pts.size() == 1) {
            New(p, cad::Point{At(pts[0])});
        } else if (pts.size() == 2) {
            New(p, cad::Line{At(pts[0]), At(pts[1])});
        } else if (pts.size() > 2) {
            cad::LwPolyline pl;
            std::size_t n = pts.size();
            if (pts.front() == pts.back() && n > 3) {
                pl.flags = 1;
                --n;
            }
            for (std::size_t i = 0; i < n; ++i) {
                cad::Vec3 v = At(pts[i]);
                pl.vertices.push_back({v.x, v.y});
            }
            New(p, std::move(pl));
        }
    }

    // A solid fill of one or more contours; the even-odd rule makes holes.
    void AddFill(const Primitive& p, const std::vector<std::uint32_t>& sizes) {
        cad::Hatch h;
        h.style = 0;
        std::size_t at = 0;
        for (std::uint32_t n : sizes) {
            cad::HatchPath path;
            path.flags = h.paths.empty() ? 3 : 2; // polyline; the first external
            for (std::uint32_t i = 0; i < n && at < p.points.size(); ++i, ++at) {
                cad::Vec3 v = At(p.points[at]);
                path.polyline.push_back({v.x, v.y});
            }
            if (path.polyline.size() > 1 && path.polyline.front().x == path.polyline.back().x &&
                path.polyline.front().y == path.polyline.back().y)
                path.polyline.pop_back();
            if (path.polyline.size() >= 3)
                h.paths.push_back(std::move(path));
        }
        if (!h.paths.empty())
            New(p, std::move(h));
    }

    void AddArc(const Primitive& p) {
        cad::EntityData curve = Curve(p);
        if (p.filled)
            AddFilledCurve(p, curve);
        else
            New(p, std::move(curve));
    }

    // The circle, arc or ellipse the primitive draws, in drawing units.
    cad::EntityData Curve(const Primitive& p) const {
        double s = m_map.Scale();
        cad::Vec3 c = At(p.center);
        bool whole = p.startDeg == p.endDeg;
        double start = p.startDeg, end = p.endDeg;
        // A mirroring map turns counter-clockwise runs clockwise: the ends swap.
        if (Mirrored())
            std::swap(start, end);
        if (p.radiusX == p.radiusY) {
            double r = double(p.radiusX) * s;
            if (whole)
                return cad::Circle{c, r};
            return cad::Arc{c, r, Angle(start + p.tiltDeg), Angle(end + p.tiltDeg)};
        }
        // Start and end are parameters of the ellipse before its tilt.
        double rx = double(p.radiusX) * s, ry = double(p.radiusY) * s;
        double axisDeg = Angle(p.tiltDeg), t0 = start * Pi / 180, t1 = end * Pi / 180;
        if (Mirrored()) {
            t0 = -t0;
            t1 = -t1;
        }
        cad::Ellipse e;
        e.center = c;
        if (rx >= ry) {
            e.ratio = ry / rx;
        } else {
            axisDeg += 90;
            e.ratio = rx / ry;
            t0 -= Pi / 2;
            t1 -= Pi / 2;
            std::swap(rx, ry);
        }
        e.majorAxis = {rx * std::cos(axisDeg * Pi / 180), rx * std::sin(axisDeg * Pi / 180), 0};
        if (!whole) {
            e.startParam = std::fmod(t0 + 4 * Pi, 2 * Pi);
            e.endParam = std::fmod(t1 + 4 * Pi, 2 * Pi);
        }
        return e;
    }

    static cad::HatchEdge Edge(cad::HatchEdge::Kind kind, cad::Vec3 p1, cad::Vec3 p2,
                               double radius = 0, double a0 = 0, double a1 = 360) {
        cad::HatchEdge e;
        e.kind = kind;
        e.p1 = p1;
        e.p2 = p2;
        e.radius = radius;
        e.startAngle = a0;
        e.endAngle = a1;
        return e;
    }

    // A filled circle, ellipse or wedge: a solid hatch bounded by the curve
    // itself (and, for a wedge, the two radii).
    void AddFilledCurve(const Primitive& p, const cad::EntityData& curve) {
        cad::HatchPath path;
        path.flags = 1; // external, edges
        cad::HatchEdge edge;
        cad::Vec3 center, from, to;
        bool wedge = false;
        if (const auto* c = std::get_if<cad::Circle>(&curve)) {
            edge = Edge(cad::HatchEdge::ArcEdge, c->center, {}, c->radius, 0, 360);
        } else if (const auto* a = std::get_if<cad::Arc>(&curve)) {
            edge =
                Edge(cad::HatchEdge::ArcEdge, a->center, {}, a->radius, a->startAngle, a->endAngle);
            auto on = [&](double deg) {
                return cad::Vec3{a->center.x + a->radius * std::cos(deg * Pi / 180),
                                 a->center.y + a->radius * std::sin(deg * Pi / 180), 0};
            };
            center = a->center, from = on(a->startAngle), to = on(a->endAngle), wedge = true;
        } else if (const auto* e = std::get_if<cad::Ellipse>(&curve)) {
            bool whole = p.startDeg == p.endDeg;
            edge = Edge(cad::HatchEdge::EllipseEdge, e->center, e->majorAxis, e->ratio,
                        whole ? 0 : e->startParam * 180 / Pi, whole ? 360 : e->endParam * 180 / Pi);
            auto on = [&](double t) {
                double mx = e->majorAxis.x, my = e->majorAxis.y;
                return cad::Vec3{e->center.x + mx * std::cos(t) - e->ratio * my * std::sin(t),
                                 e->center.y + my * std::cos(t) + e->ratio * mx * std::sin(t), 0};
            };
            center = e->center, from = on(e->startParam), to = on(e->endParam), wedge = !whole;
        }
        if (wedge)
            path.edges.push_back(Edge(cad::HatchEdge::LineEdge, center, from));
        path.edges.push_back(edge);
        if (wedge)
            path.edges.push_back(Edge(cad::HatchEdge::LineEdge, to, center));
        cad::Hatch h;
        h.paths.push_back(std::move(path));
        New(p, std::move(h));
    }

    // Anchored at the first line's top left; the spacing of its first two lines.
    void AddParagraph(std::span<const Primitive> lines) {
        const Primitive& first = lines[0];
        cad::MText m;
        m.height = double(std::max<std::int64_t>(first.font.height, 1)) * m_map.Scale();
        m.rotation = Angle(first.font.rotation);
        double r = m.rotation * Pi / 180;
        cad::Vec3 base = At(first.points[0]);
        m.insert = {base.x - m.height * std::sin(r), base.y + m.height * std::cos(r), 0};
        m.attachment = 1;
        cad::Vec3 second = At(lines[1].points[0]);
        double gap = std::hypot(second.x - base.x, second.y - base.y);
        m.lineSpacingFactor = std::clamp(gap / (m.height * 5.0 / 3.0), 0.25, 4.0);
        for (const Primitive& line : lines) {
            if (&line != &lines[0])
                m.value += "\\P";
            for (char ch : line.text) {
                if (ch == '\\' || ch == '{' || ch == '}')
                    m.value += '\\'; // format codes are escaped
                m.value += ch;
            }
        }
        New(first, std::move(m));
    }

    void AddText(const Primitive& p) {
        if (p.text.empty() || p.points.empty())
            return;
        cad::Text t;
        t.insert = At(p.points[0]);
        t.value = p.text;
        t.height = double(std::max<std::int64_t>(p.font.height, 1)) * m_map.Scale();
        t.rotation = Angle(p.font.rotation);
        t.widthFactor = p.font.widthScale > 0 ? p.font.widthScale : 1;
        t.oblique = p.font.oblique;
        New(p, std::move(t));
    }

    // The picture spans its two corners; one pixel is a step of the u and v vectors.
    void AddImage(Primitive& p) {
        if (p.points.size() < 2 || p.image.columns == 0 || p.image.rows == 0) {
            ++m_out.leftOut["image without size"];
            return;
        }
        const auto& lo = p.points[0];
        const auto& hi = p.points[1];
        cad::Vec3 o = At(lo), right = At({hi.x, lo.y}), up = At({lo.x, hi.y});
        cad::Image img;
        img.insert = o;
        img.uVector = {(right.x - o.x) / p.image.columns, (right.y - o.y) / p.image.columns, 0};
        img.vVector = {(up.x - o.x) / p.image.rows, (up.y - o.y) / p.image.rows, 0};
        img.sizeU = p.image.columns;
        img.sizeV = p.image.rows;
        img.clip = {{-0.5, -0.5, 0}, {p.image.columns - 0.5, p.image.rows - 0.5, 0}};
        cad::Entity& e = New(p, img);
        m_out.images.push_back({"", std::move(e), std::move(p.image)});
        m_out.entities.pop_back();
    }

    // Cubic segments sharing their ends: a B-spline with triple inner knots.
    void AddBezier(const Primitive& p) {
        std::size_t segments = p.points.size() / 3;
        if (segments == 0)
            return;
        cad::Spline s;
        s.degree = 3;
        for (std::size_t i = 0; i <= segments * 3; ++i)
            s.controlPoints.push_back(At(p.points[i]));
        s.knots = {0, 0, 0, 0};
        for (std::size_t k = 1; k < segments; ++k)
            s.knots.insert(s.knots.end(), 3, double(k));
        s.knots.insert(s.knots.end(), 4, double(segments));
        New(p, std::move(s));
    }
};

int NearestLineweight(double mm) {
    double hundredths = mm * 100;
    int best = 0;
    for (int w : kLineweights)
        if (std::fabs(w - hundredths) < std::fabs(best - hundredths))
            best = w;
    return best;
}

EntityBuilder::EntityBuilder(const SheetMapping& map, const LayerNamer& layerOf,
                             std::size_t expected)
    : m_impl(std::make_unique<Impl>(map, layerOf, expected)) {}
EntityBuilder::~EntityBuilder() = default;
void EntityBuilder::Take(std::vector<Primitive>& batch) {
    m_impl->Take(batch);
}
SheetEntities EntityBuilder::Finish() {
    return m_impl->Finish();
}

SheetEntities BuildEntities(dwf::w2d::Stream stream, const SheetMapping& map,
                            const LayerNamer& layerOf) {
    EntityBuilder builder(map, layerOf, stream.primitives.size());
    builder.Take(stream.primitives);
    return builder.Finish();
}

} // namespace dwfimport
