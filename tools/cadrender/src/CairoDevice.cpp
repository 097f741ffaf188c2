#include "cadrender/CairoDevice.h"
#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>

namespace cadrender {

namespace {
void ConfigureContext(PangoContext* ctx) {
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
}

PangoLayout* MakeLayout(PangoContext* ctx) {
    PangoLayout* layout = pango_layout_new(ctx);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    return layout;
}
// Text taller than this (device units) is filled as outlines rather than set in its face.
constexpr double kLargestGlyphs = 2000;
} // namespace

FontCache::~FontCache() {
    for (auto& [k, v] : m_fonts)
        pango_font_description_free(v);
}

const PangoFontDescription* FontCache::Get(const Font& f) {
    std::string key = f.family + (f.bold ? "|b" : "|") + (f.italic ? "i" : "");
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it->second;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, f.family.c_str());
    pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, kTextUnits * kEmPerHeight * PANGO_SCALE);
    m_fonts.emplace(key, d);
    return d;
}

PangoMeasurer::PangoMeasurer()
    : m_context(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    ConfigureContext(m_context);
    m_layout = MakeLayout(m_context);
}

PangoMeasurer::~PangoMeasurer() {
    g_object_unref(m_layout);
    g_object_unref(m_context);
}

double PangoMeasurer::Advance(const std::string& utf8, const Font& font) {
    auto key =
        std::make_pair(font.family + (font.bold ? "|b" : "|") + (font.italic ? "i" : ""), utf8);
    if (auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    pango_layout_set_font_description(m_layout, m_fonts.Get(font));
    pango_layout_set_text(m_layout, utf8.c_str(), int(utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    double adv = double(logical.width) / PANGO_SCALE / kTextUnits;
    if (m_cache.size() > 20000)
        m_cache.clear();
    m_cache.emplace(std::move(key), adv);
    return adv;
}

CairoDevice::CairoDevice(cairo_t* cr, const Affine2& toDevice, double pointToDevice)
    : m_cr(cr), m_toDevice(toDevice), m_scale(toDevice.Scale()), m_pointToDevice(pointToDevice),
      m_context(pango_cairo_create_context(cr)) {
    ConfigureContext(m_context);
    m_layout = MakeLayout(m_context);
}

CairoDevice::~CairoDevice() {
    g_object_unref(m_layout);
    g_object_unref(m_context);
}

bool CairoDevice::SetPath(const Path& path) {
    cairo_new_path(m_cr);
    for (Vec2 p : path.Points())
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    const auto& pts = path.Points();
    size_t k = 0;
    for (Path::Op op : path.Ops()) {
        switch (op) {
        case Path::Op::Move: {
            Vec2 p = m_toDevice.Apply(pts[k++]);
            cairo_move_to(m_cr, p.x, p.y);
            break;
        }
        case Path::Op::Line: {
            Vec2 p = m_toDevice.Apply(pts[k++]);
            cairo_line_to(m_cr, p.x, p.y);
            break;
        }
        case Path::Op::Curve: {
            Vec2 a = m_toDevice.Apply(pts[k]), b = m_toDevice.Apply(pts[k + 1]),
                 c = m_toDevice.Apply(pts[k + 2]);
            k += 3;
            cairo_curve_to(m_cr, a.x, a.y, b.x, b.y, c.x, c.y);
            break;
        }
        case Path::Op::Close:
            cairo_close_path(m_cr);
            break;
        }
    }
    return true;
}

void CairoDevice::StrokePath(const Path& path, const Stroke& stroke) {
    if (!SetPath(path))
        return;
    double w = stroke.widthInDrawingUnits ? stroke.width * m_scale : stroke.width * m_pointToDevice;
    w = std::max(std::isfinite(w) ? w : 0, 0.25 * m_pointToDevice);
    cairo_set_line_width(m_cr, w);
    if (stroke.widthInDrawingUnits) {
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    } else {
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    }
    // A pattern finer than about a line's width reads as a continuous line.
    double period = 0;
    std::vector<double> dashes;
    for (double d : stroke.dashes) {
        dashes.push_back(d * m_scale);
        period += d * m_scale;
    }
    if (!dashes.empty() && std::isfinite(period) && period > std::max(2.0, 3 * w))
        cairo_set_dash(m_cr, dashes.data(), int(dashes.size()), 0);
    else
        cairo_set_dash(m_cr, nullptr, 0, 0);
    cairo_set_source_rgb(m_cr, stroke.color.r, stroke.color.g, stroke.color.b);
    cairo_stroke(m_cr);
}

void CairoDevice::FillPath(const Path& path, const Rgb& color) {
    if (!SetPath(path))
        return;
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(m_cr, color.r, color.g, color.b);
    cairo_fill(m_cr);
}

// A boundary that cannot be drawn (no area, points not finite) hides nothing: what it
// was to cut stays whole rather than vanish.
void CairoDevice::PushClip(const Path& boundary) {
    cairo_save(m_cr);
    if (!SetPath(boundary))
        return;
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
}

void CairoDevice::PopClip() {
    cairo_restore(m_cr);
}

void CairoDevice::FillGradient(const Path& path, const Gradient& g) {
    if (g.stops.empty() || !SetPath(path))
        return;
    const Vec2 a = m_toDevice.Apply(g.from), b = m_toDevice.Apply(g.to);
    const double r0 = g.r0 * m_scale, r1 = g.r1 * m_scale;
    if (!std::isfinite(a.x + a.y + b.x + b.y + r0 + r1)) {
        cairo_new_path(m_cr);
        return;
    }
    cairo_pattern_t* pat = g.radial ? cairo_pattern_create_radial(a.x, a.y, r0, b.x, b.y, r1)
                                    : cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    for (const auto& [t, c] : g.stops)
        cairo_pattern_add_color_stop_rgb(pat, t, c.r, c.g, c.b);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source(m_cr, pat);
    cairo_fill(m_cr);
    cairo_pattern_destroy(pat);
}

void CairoDevice::DrawText(const TextRun& run) {
    if (run.utf8.empty())
        return;
    Affine2 m = m_toDevice * run.toDrawing * Affine2{1 / kTextUnits, 0, 0, -1 / kTextUnits, 0, 0};
    double det = m.Det();
    // Text too small to see (or degenerate) would put cairo into an error state.
    if (!std::isfinite(det) || std::sqrt(std::abs(det)) * kTextUnits < 0.05 ||
        !std::isfinite(m.e) || !std::isfinite(m.f))
        return;
    pango_layout_set_font_description(m_layout, m_fonts.Get(run.font));
    pango_layout_set_text(m_layout, run.utf8.c_str(), int(run.utf8.size()));
    double baseline = double(pango_layout_get_baseline(m_layout)) / PANGO_SCALE;
    cairo_save(m_cr);
    cairo_set_source_rgb(m_cr, run.color.r, run.color.g, run.color.b);
    if (std::sqrt(std::abs(det)) * kTextUnits <= kLargestGlyphs) {
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.e, m.f};
        cairo_set_matrix(m_cr, &cm);
        cairo_move_to(m_cr, 0, -baseline);
        pango_cairo_show_layout(m_cr, m_layout);
    } else {
        // Glyphs that large make the font engine fail (and the whole page with it):
        // their outlines are taken at the layout's own size and mapped as a path.
        cairo_identity_matrix(m_cr);
        cairo_new_path(m_cr);
        cairo_move_to(m_cr, 0, -baseline);
        pango_cairo_layout_path(m_cr, m_layout);
        cairo_path_t* outline = cairo_copy_path(m_cr);
        cairo_new_path(m_cr);
        for (int i = 0; i < outline->num_data; i += outline->data[i].header.length) {
            const cairo_path_data_t* d = &outline->data[i];
            auto at = [&](int k) { return m.Apply(Vec2{d[k].point.x, d[k].point.y}); };
            switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: {
                Vec2 p = at(1);
                cairo_move_to(m_cr, p.x, p.y);
                break;
            }
            case CAIRO_PATH_LINE_TO: {
                Vec2 p = at(1);
                cairo_line_to(m_cr, p.x, p.y);
                break;
            }
            case CAIRO_PATH_CURVE_TO: {
                Vec2 a = at(1), b = at(2), c = at(3);
                cairo_curve_to(m_cr, a.x, a.y, b.x, b.y, c.x, c.y);
                break;
            }
            case CAIRO_PATH_CLOSE_PATH:
                cairo_close_path(m_cr);
                break;
            }
        }
        cairo_path_destroy(outline);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(m_cr);
    }
    cairo_restore(m_cr);
}

Affine2 FitToPage(const Box& extents, double width, double height, double margin) {
    if (!extents.Valid())
        return {1, 0, 0, -1, width / 2, height / 2};
    double ew = extents.Width(), eh = extents.Height();
    double aw = std::max(width - 2 * margin, 1.0), ah = std::max(height - 2 * margin, 1.0);
    double s;
    if (ew <= 0 && eh <= 0)
        s = 1;
    else if (ew <= 0)
        s = ah / eh;
    else if (eh <= 0)
        s = aw / ew;
    else
        s = std::min(aw / ew, ah / eh);
    double cx = (extents.minX + extents.maxX) / 2, cy = (extents.minY + extents.maxY) / 2;
    return {s, 0, 0, -s, width / 2 - s * cx, height / 2 + s * cy};
}

} // namespace cadrender
