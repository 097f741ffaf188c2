// ACAD_PROXY_ENTITY drawn from its graphics: the fixture's primitives in their
// place, with the colours, layer and fill the graphics set.
#include "RenderFixture.h"
#include <algorithm>
#include <cad/DxfReader.h>
#include <cad/proxy/ProxyEntity.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <cstring>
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

namespace {

// Graphics of four records: a clip to the square (0,0)-(10,10) in the entity's plane, a
// line through it along y = 5 from x = 0 to 20, the clip's end, a line along y = 15.
std::vector<std::uint8_t> ClippedLineGraphics() {
    std::vector<std::uint8_t> g(8);
    auto rl = [](std::vector<std::uint8_t>& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto rd = [&](std::vector<std::uint8_t>& b, std::initializer_list<double> vs) {
        for (double v : vs) {
            std::uint64_t u;
            std::memcpy(&u, &v, 8);
            rl(b, std::uint32_t(u));
            rl(b, std::uint32_t(u >> 32));
        }
    };
    const std::initializer_list<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto record = [&](std::uint32_t type, const std::vector<std::uint8_t>& body) {
        rl(g, std::uint32_t(body.size() + 8));
        rl(g, type);
        g.insert(g.end(), body.begin(), body.end());
    };
    std::vector<std::uint8_t> clip;
    rd(clip, {0, 0, 1, 0, 0, 0});
    rl(clip, 2);
    rd(clip, {0, 0, 10, 10});
    rd(clip, identity);
    rd(clip, identity);
    rl(clip, 0);
    rl(clip, 0);
    rd(clip, {0, 0});
    rl(clip, 0);
    record(27, clip);
    for (double y : {5.0, 15.0}) {
        std::vector<std::uint8_t> line;
        rl(line, 2);
        rd(line, {0, y, 0, 20, y, 0});
        record(6, line);
        if (y == 5.0)
            record(28, {});
    }
    for (int i = 0; i < 4; ++i) {
        g[std::size_t(i)] = std::uint8_t(g.size() >> (8 * i));
        g[std::size_t(4 + i)] = std::uint8_t(4 >> (8 * i));
    }
    return g;
}

TEST(ProxyRender, AClipBoundaryHidesWhatLiesOutsideItUntilItEnds) {
    cad::proxy::ProxyEntity proxy;
    proxy.graphics = ClippedLineGraphics();
    cad::Drawing d = NewDrawing();
    d.ModelSpace().entities.push_back(
        MakeEntity(cad::UnknownEntity{"ACAD_PROXY_ENTITY", cad::proxy::ToGroups(proxy)}));
    const Recorded r = Render(d);
    EXPECT_NEAR(r.extents.maxX, 20, 0.01); // the second line, unclipped
    // Through the scene onto an image: x 0..20 by y 0..20 across 200 pixels.
    cadrender::PangoMeasurer m;
    const cadrender::RenderOptions opt;
    const cadrender::Scene scene = cadrender::RenderModelSpace(d, m, opt);
    constexpr int kSize = 200;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(s);
    cadrender::PaintScene(cr, scene, cadrender::FitToPage({0, 0, 20, 20}, kSize, kSize, 0), opt);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    auto drawn = [&](double x, double y) {
        const int px = int(x / 20 * kSize), py = int((20 - y) / 20 * kSize);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int dy = -2; dy <= 2; ++dy) {
            const unsigned char* p =
                data + std::clamp(py + dy, 0, kSize - 1) * cairo_image_surface_get_stride(s) +
                std::clamp(px, 0, kSize - 1) * 4;
            if (p[0] < 240 && p[1] < 240 && p[2] < 240)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(drawn(5, 5));   // inside the clip
    EXPECT_FALSE(drawn(15, 5)); // the same line beyond it
    EXPECT_TRUE(drawn(15, 15)); // after the clip's end
    cairo_surface_destroy(s);
}

} // namespace
