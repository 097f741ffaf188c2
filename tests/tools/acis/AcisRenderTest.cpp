// A drawing of solids is not blank: the renderer draws each body's edges, on the page
// exactly where the body is.
#include "acis/ModelerData.h"
#include "cadrender/CairoDevice.h"
#include "cadrender/PageOutput.h"
#include "cadrender/Renderer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace cad;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ACIS_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The box of the fixtures (10..20 × 10..20) as a 3DSOLID in either form.
Drawing BoxDrawing(bool binary) {
    UnknownEntity u{"3DSOLID", {Tag(100, "AcDbModelerGeometry"), Tag(70, 1)}};
    if (binary)
        u.modelerData = Fixture("box.sab");
    else
        acis::AppendSatGroups(Fixture("box.sat"), u.tags);
    Entity e;
    e.color = Color::Index(1);
    e.data = std::move(u);
    Drawing d;
    d.ModelSpace().entities.push_back(std::move(e));
    return d;
}

// Dark pixels of the scene painted at 10 pixels a unit over 0..30 × 0..30, inside and
// outside the box's outline (with a pixel of slack).
std::pair<int, int> Ink(const cadrender::Scene& scene) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 300);
    cairo_t* cr = cairo_create(s);
    cadrender::Affine2 view{10, 0, 0, -10, 0, 300};
    cadrender::PaintScene(cr, scene, view, cadrender::RenderOptions{});
    cairo_surface_flush(s);
    int inside = 0, outside = 0;
    const unsigned char* px = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const unsigned char* p = px + y * stride + x * 4;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                continue;
            bool in = x >= 99 && x <= 201 && y >= 99 && y <= 201;
            ++(in ? inside : outside);
        }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return {inside, outside};
}

TEST(AcisRender, SolidIsDrawnWhereItIsInEitherForm) {
    cadrender::PangoMeasurer measurer;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        Drawing d = BoxDrawing(binary);
        cadrender::Scene scene = cadrender::RenderModelSpace(d, measurer, {});
        ASSERT_TRUE(scene.extents.Valid());
        EXPECT_NEAR(scene.extents.minX, 10, 1e-6);
        EXPECT_NEAR(scene.extents.maxX, 20, 1e-6);
        EXPECT_NEAR(scene.extents.minY, 10, 1e-6);
        EXPECT_NEAR(scene.extents.maxY, 20, 1e-6);
        auto [inside, outside] = Ink(scene);
        // The outline of a 100-pixel square: about 400 pixels of ink, none elsewhere.
        EXPECT_GT(inside, 300);
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(cadrender::DrawsRawEntity(*d.ModelSpace().entities[0].As<UnknownEntity>()));
    }
}

TEST(AcisRender, SolidWithoutReadableDataDrawsNothingAndSaysSo) {
    Drawing d = BoxDrawing(true);
    auto* u = d.ModelSpace().entities[0].As<UnknownEntity>();
    u->modelerData.resize(u->modelerData.size() / 3); // cut short
    cadrender::PangoMeasurer measurer;
    cadrender::Scene scene = cadrender::RenderModelSpace(d, measurer, {});
    EXPECT_EQ(Ink(scene), (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(cadrender::DrawsRawEntity(*u)); // the page's note names it as not drawn
}

} // namespace
