#include "GraphicsDevice.h"

#include "PathCollector.h"
#include "TextCollector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace pdf2cad {
namespace {

// Behind its own fz_try, so that no jump crosses the C++ frames of the
// callbacks below.
bool ToRgb(fz_context* ctx, fz_colorspace* cs, const float* color, fz_color_params params,
           Rgb& out) {
    float rgb[3] = {0, 0, 0};
    bool ok = true;
    fz_try(ctx) fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
    fz_catch(ctx) ok = false;
    auto channel = [](float v) {
        return std::uint8_t(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255.f));
    };
    out = {channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
    return ok;
}

// Enough of a text object to tell the same text drawn twice in a row (fill
// and stroke of one show) from the next text at a reused address.
struct TextSignature {
    const fz_text* text = nullptr;
    fz_matrix ctm{};
    int glyphs = 0;
    float x = 0, y = 0;

    static TextSignature Of(const fz_text* text, fz_matrix ctm) {
        TextSignature sig{text, ctm, 0, 0, 0};
        for (const fz_text_span* span = text->head; span; span = span->next)
            sig.glyphs += span->len;
        if (text->head && text->head->len > 0) {
            sig.x = text->head->items[0].x;
            sig.y = text->head->items[0].y;
        }
        return sig;
    }
    bool operator==(const TextSignature& o) const {
        return text == o.text && glyphs == o.glyphs && x == o.x && y == o.y && ctm.a == o.ctm.a &&
               ctm.b == o.ctm.b && ctm.c == o.ctm.c && ctm.d == o.ctm.d && ctm.e == o.ctm.e &&
               ctm.f == o.ctm.f;
    }
};

struct State {
    PageMapping page;
    PageGraphics* out;
    PageConsumer* consumer;
    std::vector<int> layerStack;
    TextSignature lastFilled; // text filled, then stroked, is one text
    bool failed = false;

    int layer() const { return layerStack.empty() ? -1 : layerStack.back(); }
};

struct Device {
    fz_device super;
    State* state;
};

State& StateOf(fz_device* dev) {
    return *reinterpret_cast<Device*>(dev)->state;
}

fz_rect PathBounds(fz_context* ctx, const fz_path* path, const fz_stroke_state* stroke,
                   fz_matrix ctm) {
    fz_rect bounds = fz_infinite_rect;
    fz_var(bounds);
    fz_try(ctx) bounds = fz_bound_path(ctx, path, stroke, ctm);
    fz_catch(ctx) bounds = fz_infinite_rect;
    return bounds;
}

fz_rect TextBounds(fz_context* ctx, const fz_text* text, fz_matrix ctm) {
    fz_rect bounds = fz_infinite_rect;
    fz_var(bounds);
    fz_try(ctx) bounds = fz_bound_text(ctx, text, nullptr, ctm);
    fz_catch(ctx) bounds = fz_infinite_rect;
    return bounds;
}

// Whether something with these bounds lies wholly outside the clip in
// force, so that the PDF never shows it. Partly clipped things are kept
// whole: a drawing has no clipping.
bool ClippedAway(fz_device* dev, fz_rect bounds) {
    if (dev->container_len <= 0)
        return false;
    const fz_device_container_stack& top = dev->container[dev->container_len - 1];
    if (top.type == fz_device_container_stack_is_tile || fz_is_infinite_rect(top.scissor))
        return false;
    const fz_rect& clip = top.scissor;
    return bounds.x1 < clip.x0 || bounds.x0 > clip.x1 || bounds.y1 < clip.y0 || bounds.y0 > clip.y1;
}

// Line width and dash pattern, in millimetres.
void DescribeStroke(const fz_stroke_state& stroke, fz_matrix ctm, Shape& shape) {
    const double scale = double(fz_matrix_expansion(ctm)) * kMmPerPoint;
    shape.lineWidthMm = double(stroke.linewidth) * scale;
    if (!std::isfinite(shape.lineWidthMm) || shape.lineWidthMm < 0)
        shape.lineWidthMm = 0;
    double total = 0;
    for (int i = 0; i < stroke.dash_len && i < 32; ++i) {
        const double length = double(stroke.dash_list[i]) * scale;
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

void AddShape(fz_context* ctx, fz_device* dev, const fz_path* path, fz_matrix ctm,
              fz_colorspace* cs, const float* color, fz_color_params params, bool filled,
              bool evenOdd, const fz_stroke_state* stroke) {
    State& s = StateOf(dev);
    if (ClippedAway(dev, PathBounds(ctx, path, stroke, ctm)))
        return;
    try {
        Shape shape;
        if (!CollectPath(ctx, path, ctm, s.page, shape.subpaths))
            return;
        if (shape.subpaths.empty())
            return;
        shape.filled = filled;
        shape.evenOdd = evenOdd;
        if (stroke)
            DescribeStroke(*stroke, ctm, shape);
        ToRgb(ctx, cs, color, params, shape.color);
        shape.layer = s.layer();
        ++s.out->shapes;
        s.consumer->TakeShape(*s.out, shape);
    } catch (...) {
        s.failed = true;
    }
}

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float, fz_color_params params) {
    AddShape(ctx, dev, path, ctm, cs, color, params, true, evenOdd != 0, nullptr);
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float,
                fz_color_params params) {
    AddShape(ctx, dev, path, ctm, cs, color, params, false, false, stroke);
}

void AddText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
             const float* color, fz_color_params params) {
    State& s = StateOf(dev);
    if (ClippedAway(dev, TextBounds(ctx, text, ctm)))
        return;
    try {
        Rgb rgb;
        ToRgb(ctx, cs, color, params, rgb);
        std::vector<TextRun> runs;
        CollectText(ctx, text, ctm, s.page, rgb, s.layer(), runs);
        for (const TextRun& run : runs) {
            ++s.out->texts;
            s.consumer->TakeText(*s.out, run);
        }
    } catch (...) {
        s.failed = true;
    }
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float, fz_color_params params) {
    AddText(ctx, dev, text, ctm, cs, color, params);
    StateOf(dev).lastFilled = TextSignature::Of(text, ctm);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float,
                fz_color_params params) {
    State& s = StateOf(dev);
    if (!(s.lastFilled == TextSignature::Of(text, ctm)))
        AddText(ctx, dev, text, ctm, cs, color, params);
    s.lastFilled = {};
}

// ---- Images and layers ---------------------------------------------------------

void CountImage(fz_context*, fz_device* dev, fz_image*, fz_matrix, float, fz_color_params) {
    ++StateOf(dev).out->images;
}

void CountImageMask(fz_context*, fz_device* dev, fz_image*, fz_matrix, fz_colorspace*, const float*,
                    float, fz_color_params) {
    ++StateOf(dev).out->images;
}

void BeginLayer(fz_context*, fz_device* dev, const char* name) {
    State& s = StateOf(dev);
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

void EndLayer(fz_context*, fz_device* dev) {
    State& s = StateOf(dev);
    if (!s.layerStack.empty())
        s.layerStack.pop_back();
}

void DropDevice(fz_context*, fz_device* dev) {
    delete reinterpret_cast<Device*>(dev)->state;
    reinterpret_cast<Device*>(dev)->state = nullptr;
}

fz_device* NewDeviceC(fz_context* ctx) {
    fz_device* dev = nullptr;
    fz_var(dev);
    fz_try(ctx) dev = fz_new_device_of_size(ctx, sizeof(Device));
    fz_catch(ctx) dev = nullptr;
    return dev;
}

} // namespace

fz_device* NewGraphicsDevice(fz_context* ctx, fz_rect PageBounds, PageGraphics& out,
                             PageConsumer& consumer) {
    auto state = std::unique_ptr<State>(new (std::nothrow)
                                            State{{PageBounds}, &out, &consumer, {}, {}, false});
    if (!state)
        return nullptr;
    fz_device* dev = NewDeviceC(ctx);
    if (!dev)
        return nullptr;
    auto* device = reinterpret_cast<Device*>(dev);
    device->state = state.release();
    dev->drop_device = DropDevice;
    dev->fill_path = FillPath;
    dev->stroke_path = StrokePath;
    dev->fill_text = FillText;
    dev->stroke_text = StrokeText;
    dev->fill_image = CountImage;
    dev->fill_image_mask = CountImageMask;
    dev->begin_layer = BeginLayer;
    dev->end_layer = EndLayer;
    out.widthMm = (PageBounds.x1 - PageBounds.x0) * kMmPerPoint;
    out.heightMm = (PageBounds.y1 - PageBounds.y0) * kMmPerPoint;
    return dev;
}

bool GraphicsDeviceFailed(fz_device* dev) {
    return StateOf(dev).failed;
}

} // namespace pdf2cad
