// ACAD_PROXY_ENTITY drawn from its graphics: the fixture's primitives in their
// place, with the colours, layer and fill the graphics set.
#include "RenderFixture.h"
#include <algorithm>
#include <cad/DxfReader.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <gtest/gtest.h>

using namespace rendertest;

namespace {

cad::Drawing Fixture(bool withProxy = true) {
    cad::Drawing d;
    EXPECT_TRUE(cad::ReadDxf(PROXY_FIXTURE_DIR "/proxy_entity.dxf", d).ok);
    if (!withProxy)
        std::erase_if(d.ModelSpace().entities,
                      [](const cad::Entity& e) { return e.DxfName() == "ACAD_PROXY_ENTITY"; });
    return d;
}

bool Near(const cadrender::Rgb& a, const cadrender::Rgb& b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

TEST(ProxyRender, PrimitivesDrawnInTheEntitysPlaceWithTheirProperties) {
    const Recorded without = Render(Fixture(false));
    const Recorded r = Render(Fixture());
    EXPECT_GT(r.strokes.size(), without.strokes.size() + 10);
    // The polygon drawn while fill was on, in its true colour.
    ASSERT_EQ(r.fills.size(), 1u);
    EXPECT_TRUE(Near(r.fills[0].color, {0, 128 / 255.0, 1}));
    // The four texts, the code-page and the UTF-16 ones alike.
    std::vector<std::string> texts;
    for (const auto& t : r.texts)
        texts.push_back(t.utf8);
    EXPECT_EQ(texts, (std::vector<std::string>{"Text", "Text2", "\u00DCn\u00EFcode",
                                               "\u00DCn\u00EFcode2"}));
    // A red circle (colour 1), and what the pushed transform moved (to x = 100 .. 110).
    EXPECT_TRUE(std::ranges::any_of(r.strokes, [](const auto& s) {
        return Near(s.stroke.color, {1, 0, 0});
    }));
    EXPECT_GE(r.extents.maxX, 200);
    EXPECT_GE(r.extents.maxY, 80);
}

TEST(ProxyRender, AnImageOfTheProxyIsNotBlankWhereItStands) {
    constexpr int kW = 400, kH = 300;
    cadrender::PangoMeasurer m;
    const cadrender::RenderOptions opt;
    const cadrender::Scene scene = cadrender::RenderModelSpace(Fixture(), m, opt);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_t* cr = cairo_create(s);
    const cadrender::Affine2 view = cadrender::FitToPage(scene.extents, kW, kH, 10);
    cadrender::PaintScene(cr, scene, view, opt);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    // The filled polygon spans 50..70 x 30..50 (the ray crosses it on y = x - 20).
    const cadrender::Vec2 p = view.Apply({65, 35});
    const auto* row =
        cairo_image_surface_get_data(s) + int(p.y) * cairo_image_surface_get_stride(s);
    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[int(p.x)];
    cairo_surface_destroy(s);
    EXPECT_EQ(px & 0xFFFFFF, 0x0080FFu);
}

} // namespace
