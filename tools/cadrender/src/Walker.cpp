#include "Walker.h"
#include "Curves.h"
#include "Palette.h"
#include <cmath>

namespace cadrender {

namespace {
double HeaderDouble(const cad::Drawing& d, const char* name, double fallback) {
    const cad::HeaderVar* v = d.FindHeader(name);
    if (!v || v->values.empty())
        return fallback;
    double x = v->values.front().AsDouble();
    return std::isfinite(x) && x > 0 ? x : fallback;
}

bool IsName(const std::string& s, const char* upper) {
    return Upper(s) == upper;
}
constexpr int kMaxDepth = 24;
} // namespace

Walker::Walker(const cad::Drawing& d, TextMeasurer& m, const RenderOptions& o, Device& out)
    : m_d(d), m_measure(m), m_opt(o), m_out(out, o.budgetBytes), m_linetypes(d), m_clips(d) {
    for (const auto& l : d.tables.layers.records)
        m_layers.emplace(Upper(l.name), &l);
    for (const auto& b : d.blocks)
        m_blocks.emplace(Upper(b.name), &b);
    m_ltscale = HeaderDouble(d, "$LTSCALE", 1);
    double lw = HeaderDouble(d, "$LWDEFAULT", 25);
    m_lwDefault = lw >= 0 && lw <= 211 ? int(lw) : 25;
    if (const cad::HeaderVar* v = d.FindHeader("$PDMODE"); v && !v->values.empty())
        m_pdmode = int(v->values.front().AsInt());
    if (const cad::HeaderVar* v = d.FindHeader("$PDSIZE"); v && !v->values.empty())
        m_pdsize = v->values.front().AsDouble();
    if (!std::isfinite(m_pdsize))
        m_pdsize = 0;
}

double Walker::PendingMarkerSize(const Box& extents) const {
    double percent = m_pdsize < 0 ? -m_pdsize : 5;
    double h = extents.Height() > 0 ? extents.Height() : std::max(extents.Width(), 1.0);
    return h * percent / 100;
}

void Walker::PointMarker(Vec2 at, double size, const Stroke& stroke) {
    const double h = size / 2;
    Path path;
    auto segment = [&](Vec2 a, Vec2 b) {
        path.MoveTo(at + a);
        path.LineTo(at + b);
    };
    switch (m_pdmode & 7) {
    case 0: { // a dot, at least as wide as a thick line
        Path dot;
        dot.MoveTo(at);
        dot.LineTo(at);
        Stroke s = stroke;
        s.width = std::max(s.width, 1.5);
        m_out.StrokePath(dot, s);
        break;
    }
    case 2:
        segment({-h, 0}, {h, 0});
        segment({0, -h}, {0, h});
        break;
    case 3:
        segment({-h, -h}, {h, h});
        segment({-h, h}, {h, -h});
        break;
    case 4:
        segment({0, 0}, {0, h});
        break;
    default:
        break; // 1: nothing
    }
    if (m_pdmode & 32) {
        path.Arc({}, at, h, 0, 2 * kPi, false);
        path.Close();
    }
    if (m_pdmode & 64)
        path.Polyline({at + Vec2{-h, -h}, at + Vec2{h, -h}, at + Vec2{h, h}, at + Vec2{-h, h}},
                      true);
    if (!path.Empty())
        m_out.StrokePath(path, stroke);
}

Props Walker::Resolve(const cad::Entity& e, const Context& ctx) const {
    Props p;
    p.layer = ctx.inBlock && e.layer == "0" ? ctx.layer : e.layer.str();
    const cad::Layer* layer = nullptr;
    if (auto it = m_layers.find(Upper(p.layer)); it != m_layers.end())
        layer = it->second;
    if (e.invisible || (layer && (layer->IsOff() || layer->IsFrozen())))
        p.visible = false;

    if (e.color.HasTrueColor())
        p.color = e.color;
    else if (e.color.index == cad::Color::ByBlock)
        p.color = ctx.color;
    else if (e.color.index == cad::Color::ByLayer || e.color.index < 0 || e.color.index > 256)
        p.color = layer ? layer->color : cad::Color::Index(7);
    else
        p.color = e.color;
    if (!p.color.HasTrueColor())
        p.color.index = std::abs(p.color.index);

    if (e.linetype.empty() || IsName(e.linetype, "BYLAYER"))
        p.linetype = layer ? layer->linetype : "CONTINUOUS";
    else if (IsName(e.linetype, "BYBLOCK"))
        p.linetype = ctx.linetype;
    else
        p.linetype = e.linetype;

    int lw = e.lineweight;
    if (lw == cad::lineweight::ByLayer)
        lw = layer ? layer->lineweight : cad::lineweight::Default;
    else if (lw == cad::lineweight::ByBlock)
        lw = ctx.lineweight;
    if (lw < 0)
        lw = m_lwDefault;
    p.lineweight = lw;
    p.linetypeScale =
        (std::isfinite(e.linetypeScale) && e.linetypeScale > 0 ? e.linetypeScale : 1) * m_ltscale;
    return p;
}

Rgb Walker::ColorOf(const Props& p) const {
    return PaperColor(p.color, m_opt);
}

Stroke Walker::StrokeFor(const Props& p, const Xform& xf) const {
    Stroke s;
    s.color = ColorOf(p);
    s.width = p.lineweight / 100.0 * 72.0 / 25.4;
    const std::vector<double>& pattern = m_linetypes.Pattern(p.linetype);
    if (!pattern.empty()) {
        double k = p.linetypeScale * xf.PlanAffine().Scale();
        for (double v : pattern)
            s.dashes.push_back(v * k);
    }
    return s;
}

void Walker::Emit(const Path& path, const Props& p, const Xform& xf) {
    if (!path.Empty())
        m_out.StrokePath(path, StrokeFor(p, xf));
}

void Walker::Fill(const Path& path, const Props& p) {
    if (!path.Empty())
        m_out.FillPath(path, ColorOf(p));
}

void Walker::Entities(const std::vector<cad::Entity>& list, const Context& ctx) {
    for (const auto& e : list) {
        if (m_out.Exhausted())
            return;
        Draw(e, ctx);
    }
}

void Walker::DrawInsert(const cad::Entity& e, const cad::Insert& ins, const Props& p,
                        const Context& ctx) {
    auto it = m_blocks.find(Upper(ins.blockName));
    const cad::Layer* layer = nullptr;
    if (auto l = m_layers.find(Upper(p.layer)); l != m_layers.end())
        layer = l->second;
    // A frozen layer hides the whole reference; an off one only what inherits it.
    if (e.invisible || (layer && layer->IsFrozen()))
        return;
    if (it != m_blocks.end() && ctx.depth < kMaxDepth &&
        std::find(m_blockStack.begin(), m_blockStack.end(), it->second) == m_blockStack.end()) {
        const cad::Block& b = *it->second;
        Context child;
        child.layer = p.layer;
        child.color = p.color;
        child.linetype = p.linetype;
        child.lineweight = p.lineweight;
        child.depth = ctx.depth + 1;
        child.inBlock = true;
        const int cols = std::clamp(ins.columns, 1, 10000), rows = std::clamp(ins.rows, 1, 10000);
        const bool tooMany = double(cols) * rows > 100000; // a damaged count, not a drawing
        Xform place = ctx.xf * Xform::Ocs(e.extrusion) * Xform::Translate(ins.insert) *
                      Xform::RotateZ(Radians(ins.rotation));
        Xform local = Xform::Scale(ins.scale) * Xform::Translate({-b.base.x, -b.base.y, -b.base.z});
        m_blockStack.push_back(&b);
        // A clipped reference shows its block only inside the boundary, which moves with it.
        const std::vector<cad::Vec3>* clip = m_clips.Find(e.handle);
        if (clip) {
            const Xform toPlan = place * local;
            std::vector<Vec2> plan;
            plan.reserve(clip->size());
            for (const cad::Vec3& v : *clip)
                plan.push_back(toPlan.Plan(v));
            Path boundary;
            boundary.Polyline(plan, true);
            m_out.PushClip(boundary);
        }
        for (int r = 0; r < (tooMany ? 1 : rows) && !m_out.Exhausted(); ++r) {
            for (int c = 0; c < (tooMany ? 1 : cols) && !m_out.Exhausted(); ++c) {
                child.xf = place *
                           Xform::Translate({c * ins.columnSpacing, r * ins.rowSpacing, 0}) * local;
                Entities(b.entities, child);
            }
        }
        if (clip)
            m_out.PopClip();
        m_blockStack.pop_back();
        m_cutInBlock = m_cutInBlock || m_out.Exhausted();
        // What the caller draws after the block is its own again.
        m_out.BeginEntity(StyleOf(p));
    }
    for (const auto& a : ins.attribs)
        Draw(a, ctx);
}

void Walker::DrawBlockAsIs(const std::string& name, const cad::Entity& e, const Props& p,
                           const Context& ctx) {
    cad::Insert ins;
    ins.blockName = name;
    cad::Entity ref = e;
    ref.extrusion = {0, 0, 1};
    DrawInsert(ref, ins, p, ctx);
}

void Walker::AddUnbounded(Vec2 start, Vec2 dir, bool both, const Props& p, const Xform& xf) {
    if (Length(dir) < 1e-300)
        return;
    m_unbounded.push_back({start, dir * (1 / Length(dir)), both, StrokeFor(p, xf), StyleOf(p)});
}

void Walker::DrawQuad(const std::array<cad::Vec3, 4>& c, const Props& p, const Xform& xf) {
    Path path;
    path.Polyline({xf.Plan(c[0]), xf.Plan(c[1]), xf.Plan(c[3]), xf.Plan(c[2])}, true);
    Fill(path, p);
}

void Walker::DrawFrame(const cad::RasterImage& img, const Props& p, const Xform& xf, bool wipeout) {
    std::vector<Vec2> pts;
    auto at = [&](double x, double y) {
        // Pixel space: origin at the top-left pixel's centre, y down.
        cad::Vec3 u = img.uVector, v = img.vVector;
        double px = x + 0.5, py = img.sizeV - (y + 0.5);
        return xf.Plan({img.insert.x + u.x * px + v.x * py, img.insert.y + u.y * px + v.y * py,
                        img.insert.z + u.z * px + v.z * py});
    };
    if (img.clipping && img.clip.size() >= 3) {
        for (const auto& c : img.clip)
            pts.push_back(at(c.x, c.y));
    } else if (img.clipping && img.clip.size() == 2) {
        const auto &a = img.clip[0], &b = img.clip[1];
        pts = {at(a.x, a.y), at(b.x, a.y), at(b.x, b.y), at(a.x, b.y)};
    } else {
        double w = img.sizeU, h = img.sizeV;
        pts = {at(-0.5, h - 0.5), at(w - 0.5, h - 0.5), at(w - 0.5, -0.5), at(-0.5, -0.5)};
    }
    Path path;
    path.Polyline(pts, true);
    if (wipeout) {
        m_out.FillPath(path, BackgroundColor(m_opt));
        return;
    }
    Emit(path, p, xf);
}

void Walker::Draw(const cad::Entity& e, const Context& ctx) {
    const Props p = Resolve(e, ctx);
    // A block reference decides itself: an off layer hides only what inherits it.
    if (!p.visible && !e.As<cad::Insert>())
        return;
    // A block reference tells its own style around its block (DrawInsert).
    if (!e.As<cad::Insert>())
        m_out.BeginEntity(StyleOf(p));
    const Item item{e, p, ctx, ctx.xf * Xform::Ocs(e.extrusion)};
    std::visit([&](const auto& d) { DrawKind(d, item); }, e.data);
}

void Walker::DrawKind(const cad::Line& l, const Item& it) {
    const Xform& xf = it.ctx.xf;
    Path path;
    path.MoveTo(xf.Plan(l.start));
    path.LineTo(xf.Plan(l.end));
    Emit(path, it.p, xf);
}

void Walker::DrawKind(const cad::Point& pt, const Item& it) {
    const Xform& xf = it.ctx.xf;
    Stroke s = StrokeFor(it.p, xf);
    s.dashes.clear();
    Vec2 at = xf.Plan(pt.position);
    if ((m_pdmode & 7) == 0 && !(m_pdmode & 96))
        PointMarker(at, 0, s);
    else if (m_pdsize > 0)
        PointMarker(at, m_pdsize, s);
    else
        m_pendingPoints.push_back({at, s, StyleOf(it.p)});
}

void Walker::DrawKind(const cad::Circle& c, const Item& it) {
    if (!(c.radius > 0))
        return;
    Path path;
    path.Arc((it.ocs * Xform::Translate(c.center)).PlanAffine(), {0, 0}, c.radius, 0, 2 * kPi,
             false);
    path.Close();
    Emit(path, it.p, it.ctx.xf);
}

void Walker::DrawKind(const cad::Arc& a, const Item& it) {
    if (!(a.radius > 0))
        return;
    double a0 = Radians(a.startAngle), a1 = Radians(a.endAngle);
    if (!CcwSweep(a0, a1))
        return;
    Path path;
    path.Arc((it.ocs * Xform::Translate(a.center)).PlanAffine(), {0, 0}, a.radius, a0, a1, false);
    Emit(path, it.p, it.ctx.xf);
}

void Walker::DrawKind(const cad::Ellipse& el, const Item& it) {
    const Xform& xf = it.ctx.xf;
    cad::Vec3 n = cad::Unit(it.e.extrusion);
    cad::Vec3 minor = cad::Cross(n, el.majorAxis);
    double ratio = std::isfinite(el.ratio) && el.ratio > 0 ? el.ratio : 1;
    minor = {minor.x * ratio, minor.y * ratio, minor.z * ratio};
    Xform m = xf * Xform::FromAxes(el.majorAxis, minor, n, el.center);
    double t0 = el.startParam, t1 = el.endParam;
    if (!CcwSweep(t0, t1))
        return;
    Path path;
    path.Arc(m.PlanAffine(), {0, 0}, 1, t0, t1, false);
    if (std::abs(t1 - t0 - 2 * kPi) < 1e-9)
        path.Close();
    Emit(path, it.p, xf);
}

void Walker::DrawKind(const cad::LwPolyline& lw, const Item& it) {
    DrawLwPolyline(lw, it.p, it.ocs * Xform::Translate({0, 0, lw.elevation}));
}

void Walker::DrawKind(const cad::Polyline& pl, const Item& it) {
    DrawPolyline(pl, it.p, it.ctx.xf, it.e);
}

void Walker::DrawKind(const cad::Spline& sp, const Item& it) {
    const Xform& xf = it.ctx.xf;
    std::vector<Vec2> pts;
    for (const auto& q : SampleSpline(sp))
        pts.push_back(xf.Plan(q));
    Path path;
    path.Polyline(pts, (sp.flags & 1) && pts.size() > 2);
    Emit(path, it.p, xf);
}

void Walker::DrawKind(const cad::Text& t, const Item& it) {
    DrawText(t, it.p, it.ocs, t.value);
}

void Walker::DrawKind(const cad::MText& mt, const Item& it) {
    DrawMText(mt, it.p, it.ctx, it.e);
}

void Walker::DrawKind(const cad::Attrib& at, const Item& it) {
    if (!(at.attFlags & 1))
        DrawText(at, it.p, it.ocs, at.value);
}

void Walker::DrawKind(const cad::AttDef& ad, const Item& it) {
    // In a block a definition shows only when constant (no ATTRIB carries it);
    // in the model space it shows its tag.
    if (ad.attFlags & 1)
        return;
    if (!it.ctx.inBlock)
        DrawText(ad, it.p, it.ocs, ad.tag);
    else if (ad.attFlags & 2)
        DrawText(ad, it.p, it.ocs, ad.value);
}

void Walker::DrawKind(const cad::Insert& ins, const Item& it) {
    DrawInsert(it.e, ins, it.p, it.ctx);
}

void Walker::DrawKind(const cad::Dimension& dim, const Item& it) {
    DrawBlockAsIs(dim.blockName, it.e, it.p, it.ctx);
}

void Walker::DrawKind(const cad::Hatch& h, const Item& it) {
    DrawHatch(h, it.p, it.ocs * Xform::Translate({0, 0, h.elevation}));
}

void Walker::DrawKind(const cad::Solid& s, const Item& it) {
    DrawQuad(s.corners, it.p, it.ocs);
}

void Walker::DrawKind(const cad::Trace& tr, const Item& it) {
    DrawQuad(tr.corners, it.p, it.ocs);
}

void Walker::DrawKind(const cad::Face3D& f, const Item& it) {
    const Xform& xf = it.ctx.xf;
    Path path;
    for (int i = 0; i < 4; ++i) {
        if (f.invisibleEdges & (1 << i))
            continue;
        path.MoveTo(xf.Plan(f.corners[i]));
        path.LineTo(xf.Plan(f.corners[(i + 1) % 4]));
    }
    Emit(path, it.p, xf);
}

void Walker::DrawKind(const cad::Leader& ld, const Item& it) {
    DrawLeader(ld, it.p, it.ctx.xf);
}

void Walker::DrawKind(const cad::MLine& ml, const Item& it) {
    DrawMLine(ml, it.p, it.ctx.xf);
}

void Walker::DrawKind(const cad::Ray& ray, const Item& it) {
    const Xform& xf = it.ctx.xf;
    AddUnbounded(xf.Plan(ray.start), xf.PlanVector(ray.direction), false, it.p, xf);
}

void Walker::DrawKind(const cad::XLine& xl, const Item& it) {
    const Xform& xf = it.ctx.xf;
    AddUnbounded(xf.Plan(xl.start), xf.PlanVector(xl.direction), true, it.p, xf);
}

void Walker::DrawKind(const cad::Viewport&, const Item&) {
    // The frame of a view onto the model: the page itself shows what it frames.
}

void Walker::DrawKind(const cad::Image& img, const Item& it) {
    DrawFrame(img, it.p, it.ctx.xf, false);
}

void Walker::DrawKind(const cad::Wipeout& wo, const Item& it) {
    DrawFrame(wo, it.p, it.ctx.xf, true);
}

void Walker::DrawKind(const cad::UnknownEntity& u, const Item& it) {
    DrawUnknown(u, it.e, it.p, it.ctx);
}

} // namespace cadrender
