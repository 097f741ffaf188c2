#include "GraphicsDevice.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pdf2cad {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

// MuPDF calls that may throw, each behind its own fz_try so that no jump
// crosses the C++ frames of the callbacks below.
bool toRgb(fz_context* ctx, fz_colorspace* cs, const float* color, fz_color_params params, Rgb& out)
{
    float rgb[3] = {0, 0, 0};
    bool ok = true;
    fz_try(ctx) fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
    fz_catch(ctx) ok = false;
    auto channel = [](float v) { return std::uint8_t(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255.f)); };
    out = {channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
    return ok;
}

float glyphAdvance(fz_context* ctx, fz_font* font, int gid, int wmode)
{
    float advance = 0;
    fz_var(advance);
    fz_try(ctx) advance = fz_advance_glyph(ctx, font, gid, wmode);
    fz_catch(ctx) advance = 0;
    return advance;
}

float glyphTop(fz_context* ctx, fz_font* font, int gid)
{
    float top = 0;
    fz_var(top);
    fz_try(ctx) top = fz_bound_glyph(ctx, font, gid, fz_identity).y1;
    fz_catch(ctx) top = 0;
    return top;
}

int glyphOf(fz_context* ctx, fz_font* font, int unicode)
{
    int gid = 0;
    fz_var(gid);
    fz_try(ctx) gid = fz_encode_character(ctx, font, unicode);
    fz_catch(ctx) gid = 0;
    return gid;
}

// The kind of a font by its name; the flags of embedded subsets are unreliable.
FontKind fontKind(fz_context* ctx, fz_font* font)
{
    std::string name = fz_font_name(ctx, font);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (fz_font_is_monospaced(ctx, font) || name.find("mono") != std::string::npos || name.find("courier") != std::string::npos)
        return FontKind::Mono;
    for (const char* serif : {"times", "serif", "roman", "georgia", "garamond", "minion", "palatino", "cmr", "song", "ming", "mincho"})
        if (name.find(serif) != std::string::npos && name.find("sans") == std::string::npos)
            return FontKind::Serif;
    return FontKind::Sans;
}

// Height of the capitals over the em, from a flat-topped capital of the span
// or the font's own H; usual values of the kind when there is neither.
double capHeight(fz_context* ctx, const fz_text_span* span, FontKind kind)
{
    int gid = 0;
    for (int i = 0; i < span->len && gid <= 0; ++i)
        if (span->items[i].ucs > 0 && span->items[i].ucs < 128 && std::strchr("EFHIKLNTZ", span->items[i].ucs))
            gid = span->items[i].gid;
    if (gid <= 0)
        gid = glyphOf(ctx, span->font, 'H');
    const float height = gid > 0 ? glyphTop(ctx, span->font, gid) : 0;
    if (height > 0.3f && height < 1.2f)
        return height;
    return kind == FontKind::Mono ? 0.57 : kind == FontKind::Serif ? 0.66 : 0.72;
}

void appendUtf8(std::string& out, int c)
{
    if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct State {
    fz_rect bounds;
    PageGraphics* out;
    std::vector<int> layerStack;
    bool failed = false;

    Point toMm(fz_point p) const { return {(p.x - bounds.x0) * kMmPerPoint, (bounds.y1 - p.y) * kMmPerPoint}; }
    int layer() const { return layerStack.empty() ? -1 : layerStack.back(); }
};

struct Device {
    fz_device super;
    State* state;
};

State& stateOf(fz_device* dev) { return *reinterpret_cast<Device*>(dev)->state; }

// ---- Paths ------------------------------------------------------------------

struct PathBuilder {
    const State* state;
    fz_matrix ctm;
    std::vector<SubPath> subpaths;
    Point current;       // in millimetres
    fz_point currentPdf; // in path space, for quadratic and v/y curves
    bool failed = false;

    Point map(float x, float y) const { return state->toMm(fz_transform_point(fz_make_point(x, y), ctm)); }

    SubPath& open()
    {
        if (subpaths.empty() || subpaths.back().closed) {
            subpaths.push_back({});
            subpaths.back().start = current;
        }
        return subpaths.back();
    }
    void moveTo(float x, float y)
    {
        current = map(x, y);
        currentPdf = fz_make_point(x, y);
        if (!subpaths.empty() && subpaths.back().segments.empty())
            subpaths.back().start = current;
        else
            subpaths.push_back({current, {}, false});
    }
    void lineTo(float x, float y)
    {
        SubPath& sub = open();
        current = map(x, y);
        currentPdf = fz_make_point(x, y);
        sub.segments.push_back({false, {}, {}, current});
    }
    void curveTo(float x1, float y1, float x2, float y2, float x3, float y3)
    {
        SubPath& sub = open();
        current = map(x3, y3);
        currentPdf = fz_make_point(x3, y3);
        sub.segments.push_back({true, map(x1, y1), map(x2, y2), current});
    }
    void close()
    {
        if (subpaths.empty())
            return;
        subpaths.back().closed = true;
        current = subpaths.back().start;
    }
};

template <class F> void guarded(void* arg, F&& f)
{
    auto* builder = static_cast<PathBuilder*>(arg);
    try {
        f(*builder);
    } catch (...) {
        builder->failed = true;
    }
}

void walkMove(fz_context*, void* arg, float x, float y)
{
    guarded(arg, [&](PathBuilder& b) { b.moveTo(x, y); });
}
void walkLine(fz_context*, void* arg, float x, float y)
{
    guarded(arg, [&](PathBuilder& b) { b.lineTo(x, y); });
}
void walkCurve(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3)
{
    guarded(arg, [&](PathBuilder& b) { b.curveTo(x1, y1, x2, y2, x3, y3); });
}
void walkClose(fz_context*, void* arg)
{
    guarded(arg, [&](PathBuilder& b) { b.close(); });
}
void walkQuad(fz_context*, void* arg, float x1, float y1, float x2, float y2)
{
    guarded(arg, [&](PathBuilder& b) {
        // The cubic with the same curve: controls two thirds towards the quadratic's.
        const fz_point p0 = b.currentPdf;
        b.curveTo(p0.x + 2.f / 3.f * (x1 - p0.x), p0.y + 2.f / 3.f * (y1 - p0.y), x2 + 2.f / 3.f * (x1 - x2),
            y2 + 2.f / 3.f * (y1 - y2), x2, y2);
    });
}
void walkCurveV(fz_context*, void* arg, float x2, float y2, float x3, float y3)
{
    guarded(arg, [&](PathBuilder& b) { b.curveTo(b.currentPdf.x, b.currentPdf.y, x2, y2, x3, y3); });
}
void walkCurveY(fz_context*, void* arg, float x1, float y1, float x3, float y3)
{
    guarded(arg, [&](PathBuilder& b) { b.curveTo(x1, y1, x3, y3, x3, y3); });
}
void walkRect(fz_context*, void* arg, float x1, float y1, float x2, float y2)
{
    guarded(arg, [&](PathBuilder& b) {
        b.moveTo(x1, y1);
        b.lineTo(x2, y1);
        b.lineTo(x2, y2);
        b.lineTo(x1, y2);
        b.close();
    });
}

const fz_path_walker kWalker = {walkMove, walkLine, walkCurve, walkClose, walkQuad, walkCurveV, walkCurveY, walkRect};

bool walkPath(fz_context* ctx, const fz_path* path, PathBuilder& builder)
{
    bool ok = true;
    fz_try(ctx) fz_walk_path(ctx, path, &kWalker, &builder);
    fz_catch(ctx) ok = false;
    return ok && !builder.failed;
}

void addShape(fz_context* ctx, fz_device* dev, const fz_path* path, fz_matrix ctm, fz_colorspace* cs, const float* color,
    fz_color_params params, bool filled, bool evenOdd, const fz_stroke_state* stroke)
{
    State& s = stateOf(dev);
    try {
        PathBuilder builder{&s, ctm, {}, {}, {}};
        if (!walkPath(ctx, path, builder))
            return;
        Shape shape;
        for (SubPath& sub : builder.subpaths) {
            bool usable = !sub.segments.empty() && finite(sub.start);
            for (const Segment& seg : sub.segments)
                usable = usable && finite(seg.to) && finite(seg.c1) && finite(seg.c2);
            if (usable)
                shape.subpaths.push_back(std::move(sub));
        }
        if (shape.subpaths.empty())
            return;
        shape.filled = filled;
        shape.evenOdd = evenOdd;
        if (stroke) {
            const double scale = double(fz_matrix_expansion(ctm)) * kMmPerPoint;
            shape.lineWidthMm = double(stroke->linewidth) * scale;
            if (!std::isfinite(shape.lineWidthMm) || shape.lineWidthMm < 0)
                shape.lineWidthMm = 0;
            double total = 0;
            for (int i = 0; i < stroke->dash_len && i < 32; ++i) {
                const double length = double(stroke->dash_list[i]) * scale;
                shape.dashMm.push_back(std::isfinite(length) && length > 0 ? length : 0);
                total += shape.dashMm.back();
            }
            // An odd list repeats with on and off swapped; a list of zeros is no dash.
            if (shape.dashMm.size() % 2)
                shape.dashMm.insert(shape.dashMm.end(), shape.dashMm.begin(), shape.dashMm.end());
            // A CAD linetype holds a dozen dashes at most.
            shape.dashMm.resize(std::min<size_t>(shape.dashMm.size(), 12));
            if (!(total > 1e-6))
                shape.dashMm.clear();
        }
        toRgb(ctx, cs, color, params, shape.color);
        shape.layer = s.layer();
        s.out->shapes.push_back(std::move(shape));
    } catch (...) {
        s.failed = true;
    }
}

void fillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_colorspace* cs,
    const float* color, float, fz_color_params params)
{
    addShape(ctx, dev, path, ctm, cs, color, params, true, evenOdd != 0, nullptr);
}

void strokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
    fz_colorspace* cs, const float* color, float, fz_color_params params)
{
    addShape(ctx, dev, path, ctm, cs, color, params, false, false, stroke);
}

// ---- Text -------------------------------------------------------------------

void addText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs, const float* color,
    fz_color_params params)
{
    State& s = stateOf(dev);
    try {
        Rgb rgb;
        toRgb(ctx, cs, color, params, rgb);
        for (const fz_text_span* span = text->head; span; span = span->next) {
            // The span's glyph space in page space: u along the baseline, v up one em.
            fz_matrix trm = span->trm;
            trm.e = trm.f = 0;
            const fz_matrix toPage = fz_concat(trm, ctm);
            const fz_point u = fz_transform_vector(fz_make_point(1, 0), toPage);
            const fz_point v = fz_transform_vector(fz_make_point(0, 1), toPage);
            const double em = std::hypot(v.x, v.y);
            const double along = std::hypot(u.x, u.y);
            if (!(em > 1e-6) || !(along > 1e-6) || !std::isfinite(em) || !std::isfinite(along))
                continue;
            const double dirX = u.x / along, dirY = u.y / along;
            // Page space has y down; the drawing's angle is counter-clockwise with y up.
            const double angle = std::atan2(-dirY, dirX) * 180.0 / M_PI;

            TextRun run;
            bool haveRun = false;
            fz_point expected{}; // where the next glyph would start
            fz_point inkEnd{};   // where the last glyph other than a blank ended
            const FontKind font = fontKind(ctx, span->font);
            const double cap = capHeight(ctx, span, font);
            auto flush = [&] {
                run.end = s.toMm(inkEnd);
                if (haveRun && finite(run.end) && !run.text.empty() && run.text.find_first_not_of(' ') != std::string::npos) {
                    run.text.erase(run.text.find_last_not_of(' ') + 1);
                    s.out->texts.push_back(run);
                }
                haveRun = false;
            };
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                if (item.ucs < 0)
                    continue; // the later glyphs of a ligature carry no character
                const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
                if (haveRun) {
                    // Distance from where the last glyph ended, along and across the baseline.
                    const double dx = origin.x - expected.x, dy = origin.y - expected.y;
                    const double ahead = (dx * dirX + dy * dirY) / em;
                    const double aside = std::fabs(-dx * dirY + dy * dirX) / em;
                    if (aside > 0.2 || ahead < -0.3 || ahead > 3.0)
                        flush();
                    else if (ahead > 0.15 && run.text.back() != ' ')
                        run.text += ' ';
                }
                if (!haveRun) {
                    run = TextRun{};
                    run.origin = s.toMm(origin);
                    run.heightMm = em * cap * kMmPerPoint;
                    run.angleDeg = angle;
                    run.widthFactor = along / em;
                    run.font = font;
                    run.color = rgb;
                    run.layer = s.layer();
                    haveRun = finite(run.origin);
                    if (!haveRun)
                        continue;
                }
                if (item.ucs < 0x20)
                    run.text += ' '; // control characters have no place in a TEXT value
                else
                    appendUtf8(run.text, item.ucs);
                const double advance = glyphAdvance(ctx, span->font, item.gid, span->wmode);
                expected = fz_make_point(float(origin.x + u.x * advance), float(origin.y + u.y * advance));
                if (item.ucs != ' ')
                    inkEnd = expected;
            }
            flush();
        }
    } catch (...) {
        s.failed = true;
    }
}

void fillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs, const float* color,
    float, fz_color_params params)
{
    addText(ctx, dev, text, ctm, cs, color, params);
}

void strokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
    fz_colorspace* cs, const float* color, float, fz_color_params params)
{
    addText(ctx, dev, text, ctm, cs, color, params);
}

// ---- Images and layers ---------------------------------------------------------

void countImage(fz_context*, fz_device* dev, fz_image*, fz_matrix, float, fz_color_params)
{
    ++stateOf(dev).out->images;
}

void countImageMask(fz_context*, fz_device* dev, fz_image*, fz_matrix, fz_colorspace*, const float*, float, fz_color_params)
{
    ++stateOf(dev).out->images;
}

void beginLayer(fz_context*, fz_device* dev, const char* name)
{
    State& s = stateOf(dev);
    try {
        const std::string text = name ? name : "";
        auto& layers = s.out->layers;
        size_t index = 0;
        while (index < layers.size() && layers[index] != text)
            ++index;
        if (index == layers.size())
            layers.push_back(text);
        s.layerStack.push_back(int(index));
    } catch (...) {
        s.failed = true;
    }
}

void endLayer(fz_context*, fz_device* dev)
{
    State& s = stateOf(dev);
    if (!s.layerStack.empty())
        s.layerStack.pop_back();
}

void dropDevice(fz_context*, fz_device* dev)
{
    delete reinterpret_cast<Device*>(dev)->state;
    reinterpret_cast<Device*>(dev)->state = nullptr;
}

fz_device* newDeviceC(fz_context* ctx)
{
    fz_device* dev = nullptr;
    fz_var(dev);
    fz_try(ctx) dev = fz_new_device_of_size(ctx, sizeof(Device));
    fz_catch(ctx) dev = nullptr;
    return dev;
}

} // namespace

fz_device* newGraphicsDevice(fz_context* ctx, fz_rect pageBounds, PageGraphics& out)
{
    auto state = std::unique_ptr<State>(new (std::nothrow) State{pageBounds, &out, {}, false});
    if (!state)
        return nullptr;
    fz_device* dev = newDeviceC(ctx);
    if (!dev)
        return nullptr;
    auto* device = reinterpret_cast<Device*>(dev);
    device->state = state.release();
    dev->drop_device = dropDevice;
    dev->fill_path = fillPath;
    dev->stroke_path = strokePath;
    dev->fill_text = fillText;
    dev->stroke_text = strokeText;
    dev->fill_image = countImage;
    dev->fill_image_mask = countImageMask;
    dev->begin_layer = beginLayer;
    dev->end_layer = endLayer;
    out.widthMm = (pageBounds.x1 - pageBounds.x0) * kMmPerPoint;
    out.heightMm = (pageBounds.y1 - pageBounds.y0) * kMmPerPoint;
    return dev;
}

bool graphicsDeviceFailed(fz_device* dev)
{
    return stateOf(dev).failed;
}

} // namespace pdf2cad
