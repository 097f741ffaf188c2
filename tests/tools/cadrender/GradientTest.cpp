// Gradient hatches: the fill varies across the boundary as its kind says, stays
// inside the boundary, and one-colour gradients blend towards their tint.
#include "RenderFixture.h"
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <functional>
#include <gtest/gtest.h>

using namespace rendertest;

namespace {

constexpr int kW = 240, kH = 240;

// A square hatch 0..100 with the gradient groups of its kind, red then blue.
cad::Drawing GradientSquare(const std::string& kind, double angle = 0, bool oneColor = false,
                            double tint = 0) {
    cad::Drawing d = NewDrawing();
    cad::Hatch h;
    cad::HatchPath path;
    path.flags = 2 | 1;
    path.polyline = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    h.paths.push_back(path);
    h.gradient = {{450, 1},    {451, 0}, {460, angle},    {461, 0.0}, {452, oneColor ? 1 : 0},
                  {462, tint}, {453, 2}, {463, 0.0},      {63, 1},    {421, 0xFF0000},
                  {463, 1.0},  {63, 5},  {421, 0x0000FF}, {470, kind}};
    d.ModelSpace().entities.push_back(MakeEntity(h));
    // Corners beyond the square, so that the page shows what lies outside it.
    d.ModelSpace().entities.push_back(LineEntity({-20, -20}, {-19, -20}));
    d.ModelSpace().entities.push_back(LineEntity({120, 120}, {119, 120}));
    return d;
}

struct Image {
    cairo_surface_t* s;
    explicit Image(const cad::Drawing& d)
        : s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH)) {
        cadrender::PangoMeasurer m;
        const cadrender::RenderOptions opt;
        const cadrender::Scene scene = cadrender::RenderModelSpace(d, m, opt);
        cairo_t* cr = cairo_create(s);
        const cadrender::Affine2 view = cadrender::FitToPage(scene.extents, kW, kH, 0);
        cadrender::PaintScene(cr, scene, view, opt);
        cairo_destroy(cr);
        cairo_surface_flush(s);
    }
    ~Image() { cairo_surface_destroy(s); }
    // The pixel at drawing point (x, y): the extents -20..120 fill the square image.
    cadrender::Rgb At(double x, double y) const {
        const int px = int((x + 20) / 140 * kW), py = int((120 - y) / 140 * kH);
        const auto* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[px];
        return {(v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0};
    }
};

// Mostly red, mostly blue, or between (both present).
bool Red(const cadrender::Rgb& c) {
    return c.r > 0.8 && c.b < 0.2;
}
bool Blue(const cadrender::Rgb& c) {
    return c.b > 0.8 && c.r < 0.2;
}
bool Between(const cadrender::Rgb& c) {
    return c.r > 0.25 && c.b > 0.25 && c.g < 0.1;
}

TEST(GradientHatch, FillVariesAcrossTheBoundaryAsItsKindSays) {
    using Check = std::function<bool(const cadrender::Rgb&)>;
    struct Case {
        const char* kind;
        double angle;
        Check left, middle, right; // at y = 50: x = 2, 50, 98
    };
    const Case cases[] = {
        {"LINEAR", 0, Red, Between, Blue},        {"LINEAR", 3.141592653589793, Blue, Between, Red},
        {"CYLINDER", 0, Red, Blue, Red},          {"INVCYLINDER", 0, Blue, Red, Blue},
        {"SPHERICAL", 0, Between, Blue, Between}, {"INVSPHERICAL", 0, Between, Red, Between},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.angle));
        const Image img(GradientSquare(c.kind, c.angle));
        const auto l = img.At(2, 50), m = img.At(50, 50), r = img.At(98, 50);
        EXPECT_TRUE(c.left(l)) << l.r << " " << l.g << " " << l.b;
        EXPECT_TRUE(c.middle(m)) << m.r << " " << m.g << " " << m.b;
        EXPECT_TRUE(c.right(r)) << r.r << " " << r.g << " " << r.b;
        // Outside the boundary the paper shows.
        const auto out = img.At(-10, 50);
        EXPECT_GT(out.r + out.g + out.b, 2.9);
    }
}

TEST(GradientHatch, HemisphericalAndCurvedChangeFromBottomToTop) {
    for (const char* kind : {"HEMISPHERICAL", "CURVED"}) {
        SCOPED_TRACE(kind);
        const Image img(GradientSquare(kind));
        EXPECT_TRUE(Blue(img.At(50, 2)));
        EXPECT_GT(img.At(50, 98).r, img.At(50, 2).r + 0.3);
    }
}

TEST(GradientHatch, OneColourBlendsTowardsItsTint) {
    const Image light(GradientSquare("LINEAR", 0, true, 1.0));
    const auto end = light.At(98, 50);
    EXPECT_TRUE(Red(light.At(2, 50)));
    EXPECT_GT(end.g, 0.8); // towards white
    EXPECT_GT(end.b, 0.8);
    const Image dark(GradientSquare("LINEAR", 0, true, 0.0));
    const auto d = dark.At(98, 50);
    EXPECT_LT(d.r + d.g + d.b, 0.3); // towards black
}

} // namespace
