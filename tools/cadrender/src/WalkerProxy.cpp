// ACAD_PROXY_ENTITY: the primitives its graphics hold, drawn in its place with the
// properties the graphics set (colour, layer, linetype, lineweight, fill), the
// entity's own where they set none.
#include "Curves.h"
#include "Walker.h"
#include <algorithm>
#include <cad/proxy/ProxyEntity.h>
#include <cad/proxy/ProxyGraphics.h>
#include <cmath>

namespace cadrender {

namespace {
using cad::proxy::Primitive;

// Segments of an arc: a smooth curve at any zoom a page allows.
std::size_t ArcSegments(double sweep) {
    return std::size_t(std::clamp(std::ceil(std::abs(sweep) / (2 * kPi) * 96), 8.0, 960.0));
}

cad::Vec3 ArcPoint(const Primitive& a, double t) {
    return a.center + a.u * std::cos(t) + a.v * std::sin(t);
}
} // namespace

void Walker::DrawProxy(const cad::UnknownEntity& u, const Props& p, const Context& ctx) {
    cad::proxy::ProxyEntity proxy;
    std::string problem;
    if (!cad::proxy::FromGroups(u.tags, proxy, problem) && proxy.graphics.empty())
        return;
    const cad::proxy::Graphics g = cad::proxy::DecodeGraphics(proxy.graphics, m_d.codepage);
    const Xform& xf = ctx.xf;
    std::size_t openClips = 0;
    for (const Primitive& prim : g.primitives) {
        // Clips pair up whatever is drawn between them, whatever layer they name.
        if (prim.kind == Primitive::Kind::Clip) {
            std::vector<Vec2> plan;
            for (const auto& v : prim.points)
                plan.push_back(xf.Plan(v));
            Path boundary;
            boundary.Polyline(plan, true);
            m_out.PushClip(boundary);
            ++openClips;
            continue;
        }
        if (prim.kind == Primitive::Kind::Unclip) {
            if (openClips > 0) {
                m_out.PopClip();
                --openClips;
            }
            continue;
        }
        if (m_out.Exhausted())
            break;
        // The entity's properties, changed by what the graphics set before this primitive.
        Props q = p;
        const auto& layers = m_d.tables.layers.records;
        const cad::Layer* layer = nullptr;
        if (prim.traits.layer >= 0 && std::size_t(prim.traits.layer) < layers.size()) {
            layer = &layers[std::size_t(prim.traits.layer)];
            q.layer = layer->name;
            if (layer->IsOff() || layer->IsFrozen())
                continue;
        }
        if (prim.traits.rgb >= 0) {
            q.color = cad::Color::Rgb((prim.traits.rgb >> 16) & 255, (prim.traits.rgb >> 8) & 255,
                                      prim.traits.rgb & 255);
        } else if (prim.traits.aci > 0 && prim.traits.aci < 256) {
            q.color = cad::Color::Index(prim.traits.aci);
        } else if (prim.traits.aci == 256 && layer) {
            q.color = layer->color;
            q.color.index = std::abs(q.color.index);
        }
        const auto& linetypes = m_d.tables.linetypes.records;
        if (prim.traits.linetype >= 0 && std::size_t(prim.traits.linetype) < linetypes.size())
            q.linetype = linetypes[std::size_t(prim.traits.linetype)].name;
        if (prim.traits.lineweight >= 0)
            q.lineweight = prim.traits.lineweight;
        const bool fill = prim.traits.fill;
        m_out.BeginEntity(StyleOf(q));

        Path path;
        auto line = [&](const std::vector<cad::Vec3>& pts, bool closed) {
            std::vector<Vec2> plan;
            plan.reserve(pts.size());
            for (const auto& v : pts)
                plan.push_back(xf.Plan(v));
            if (plan.size() >= 2)
                path.Polyline(plan, closed);
        };
        switch (prim.kind) {
        case Primitive::Kind::Polyline:
            if (prim.bulges.empty()) {
                line(prim.points, prim.closed);
            } else {
                // Arcs between vertices, in the plan view the polyline's plane maps to.
                std::vector<Vec2> plan;
                const std::size_t n = prim.points.size();
                for (std::size_t i = 0; i < n; ++i) {
                    plan.push_back(xf.Plan(prim.points[i]));
                    if (i + 1 < n || prim.closed)
                        SampleBulge(plan, xf.Plan(prim.points[i]),
                                    xf.Plan(prim.points[(i + 1) % n]), prim.bulges[i]);
                }
                if (plan.size() >= 2)
                    path.Polyline(plan, prim.closed);
            }
            Emit(path, q, xf);
            break;
        case Primitive::Kind::Polygon:
            line(prim.points, true);
            fill ? Fill(path, q) : Emit(path, q, xf);
            break;
        case Primitive::Kind::Arc: {
            const std::size_t n = ArcSegments(prim.sweep);
            std::vector<cad::Vec3> pts;
            for (std::size_t i = 0; i <= n; ++i)
                pts.push_back(ArcPoint(prim, prim.sweep * double(i) / double(n)));
            if (prim.arcType == 1)
                pts.push_back(prim.center);
            const bool closed = prim.arcType != 0 || std::abs(prim.sweep) >= 2 * kPi - 1e-12;
            line(pts, closed);
            fill&& closed ? Fill(path, q) : Emit(path, q, xf);
            break;
        }
        case Primitive::Kind::Mesh:
            for (int r = 0; r < prim.rows; ++r)
                line({prim.points.begin() + r * prim.columns,
                      prim.points.begin() + (r + 1) * prim.columns},
                     false);
            for (int c = 0; c < prim.columns; ++c) {
                std::vector<cad::Vec3> col;
                for (int r = 0; r < prim.rows; ++r)
                    col.push_back(prim.points[std::size_t(r * prim.columns + c)]);
                line(col, false);
            }
            Emit(path, q, xf);
            break;
        case Primitive::Kind::Shell:
            for (std::size_t i = 0; i < prim.faces.size();) {
                const std::size_t n = std::size_t(prim.faces[i++]);
                std::vector<cad::Vec3> loop;
                for (std::size_t k = 0; k < n && i < prim.faces.size(); ++k)
                    loop.push_back(prim.points[std::size_t(prim.faces[i++])]);
                line(loop, true);
            }
            fill ? Fill(path, q) : Emit(path, q, xf);
            break;
        case Primitive::Kind::XLine:
        case Primitive::Kind::Ray:
            AddUnbounded(xf.Plan(prim.points[0]), xf.PlanVector(prim.points[1] - prim.points[0]),
                         prim.kind == Primitive::Kind::XLine, q, xf);
            break;
        case Primitive::Kind::Clip:
        case Primitive::Kind::Unclip:
            break; // taken before the properties
        case Primitive::Kind::Text: {
            cad::Text t;
            t.insert = prim.center;
            t.height = prim.height;
            t.widthFactor = prim.widthFactor;
            t.rotation = std::atan2(prim.direction.y, prim.direction.x) * 180 / kPi;
            t.oblique = prim.oblique * 180 / kPi;
            DrawText(t, q, xf, prim.text);
            break;
        }
        }
    }
    for (; openClips > 0; --openClips)
        m_out.PopClip();
    m_out.BeginEntity(StyleOf(p));
}

} // namespace cadrender
