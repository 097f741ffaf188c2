// Clipped block references: the block shows only inside its clip boundary, on the page
// walked straight onto cairo and through a recorded scene alike; the boundary moves with
// the reference; a boundary switched off clips nothing; extents end at the boundary.
#include "RenderFixture.h"
#include <algorithm>
#include <cadrender/BlockClips.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <cadrender/SpaceWalk.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace rendertest;

namespace {

constexpr int kSize = 200;
constexpr cad::Handle kInsert = 0x1F0;

// Block B: a line from (0,0) to (10,0) and a circle of radius 0.5 at (8,0), referenced at
// `at` at scale 2; clipped, when the reference stood at (100,50), to the rectangle
// (104,48)-(110,52): block x 2..5 of the line shows, the circle not.
cad::Drawing ClippedReference(cad::Vec3 at, bool on) {
    cad::Drawing d = NewDrawing();
    AddBlock(d, "B", {LineEntity({0, 0}, {10, 0}), MakeEntity(cad::Circle{{8, 0, 0}, 0.5})});
    cad::Entity ref = InsertEntity("B", at, 0, {2, 2, 2});
    ref.handle = kInsert;
    d.ModelSpace().entities.push_back(ref);
    d.objects.push_back({"DICTIONARY", 0x2A0, kInsert, {{3, "ACAD_FILTER"}, {360, "2A1"}}});
    d.objects.push_back({"DICTIONARY", 0x2A1, 0x2A0, {{3, "SPATIAL"}, {360, "2A2"}}});
    cad::Tags f = {{100, "AcDbFilter"},
                   {100, "AcDbSpatialFilter"},
                   {70, 2},
                   {10, 104.0},
                   {20, 48.0},
                   {10, 110.0},
                   {20, 52.0},
                   {210, 0.0},
                   {220, 0.0},
                   {230, 1.0},
                   {11, 0.0},
                   {21, 0.0},
                   {31, 0.0},
                   {71, on ? 1 : 0},
                   {72, 0},
                   {73, 0}};
    // The inverse of the reference's transform when it was clipped, then the boundary's own.
    for (double v : {0.5, 0.0, 0.0, -50.0, 0.0, 0.5, 0.0, -25.0, 0.0, 0.0, 0.5, 0.0,
                     1.0, 0.0, 0.0, 0.0,   0.0, 1.0, 0.0, 0.0,   0.0, 0.0, 1.0, 0.0})
        f.push_back({40, v});
    d.objects.push_back({"SPATIAL_FILTER", 0x2A2, 0x2A1, f});
    // Marks at the page's corners: drawing units 90..130 by 30..70 fill the image.
    d.ModelSpace().entities.push_back(LineEntity({90, 31}, {92, 31}));
    d.ModelSpace().entities.push_back(LineEntity({128, 69}, {130, 69}));
    return d;
}

// The page painted onto an image, through the scene or walked straight onto it.
struct Page {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    Page(const cad::Drawing& d, bool throughScene) {
        cadrender::PangoMeasurer m;
        const cadrender::RenderOptions opt;
        cairo_t* cr = cairo_create(s);
        const cadrender::Box frame{90, 30, 130, 70};
        const cadrender::Affine2 view = cadrender::FitToPage(frame, kSize, kSize, 0);
        if (throughScene) {
            const cadrender::Scene scene = cadrender::RenderModelSpace(d, m, opt);
            cadrender::PaintScene(cr, scene, view, opt);
        } else {
            const cadrender::SpaceWalk walk = cadrender::OutlineSpace(d, nullptr, m, opt);
            cadrender::PaintScene(
                cr, [&](cadrender::Device& out) { cadrender::DrawSpace(d, walk, m, opt, out); },
                view, opt);
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        if (const char* dump = std::getenv("XCLIP_DUMP"))
            cairo_surface_write_to_png(s, dump);
    }
    ~Page() { cairo_surface_destroy(s); }
    // Whether anything visibly darker than the paper lies within a pixel of drawing point (x, y).
    bool Drawn(double x, double y) const {
        const int px = int((x - 90) / 40 * kSize), py = int((70 - y) / 40 * kSize);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int yy = std::clamp(py + dy, 0, kSize - 1),
                          xx = std::clamp(px + dx, 0, kSize - 1);
                const unsigned char* p = data + yy * stride + xx * 4;
                if (p[0] < 240 && p[1] < 240 && p[2] < 240)
                    return true;
            }
        return false;
    }
};

TEST(BlockClip, TheBlockShowsOnlyInsideItsBoundaryWhichMovesWithTheReference) {
    struct Case {
        const char* name;
        cad::Vec3 at;
        bool on;
        double y;                  // of the line on the page
        bool showsOutsideBoundary; // the line beyond block x 5 and the circle
    };
    const Case cases[] = {
        {"clipped where it stands", {100, 50, 0}, true, 50, false},
        {"moved after clipping", {100, 60, 0}, true, 60, false},
        {"clip switched off", {100, 50, 0}, false, 50, true},
    };
    for (const Case& c : cases)
        for (bool scene : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (scene ? ", through the scene" : ", walked"));
            const Page page(ClippedReference(c.at, c.on), scene);
            EXPECT_TRUE(page.Drawn(107, c.y));                       // block x 3.5
            EXPECT_EQ(page.Drawn(102, c.y), c.showsOutsideBoundary); // block x 1
            EXPECT_EQ(page.Drawn(114, c.y), c.showsOutsideBoundary); // block x 7
            EXPECT_EQ(page.Drawn(117, c.y), c.showsOutsideBoundary); // the circle's right edge
            EXPECT_TRUE(page.Drawn(91, 31));                         // the corner marks stay
        }
}

TEST(BlockClip, ExtentsEndAtTheBoundary) {
    cad::Drawing d = ClippedReference({100, 50, 0}, true);
    d.ModelSpace().entities.resize(1); // the reference alone
    cadrender::PangoMeasurer m;
    const cadrender::Scene scene = cadrender::RenderModelSpace(d, m, {});
    EXPECT_NEAR(scene.extents.minX, 104, 0.01);
    EXPECT_NEAR(scene.extents.maxX, 110, 0.01);
}

TEST(BlockClip, BoundaryOfTheFilterInBlockCoordinates) {
    const cad::Drawing d = ClippedReference({0, 0, 0}, true);
    const std::vector<cad::Vec3> b = cadrender::SpatialFilterBoundary(d.objects.back().tags);
    ASSERT_EQ(b.size(), 4u); // two corners make a rectangle
    EXPECT_NEAR(b[0].x, 2, 1e-12);
    EXPECT_NEAR(b[0].y, -1, 1e-12);
    EXPECT_NEAR(b[2].x, 5, 1e-12);
    EXPECT_NEAR(b[2].y, 1, 1e-12);
    cad::Tags singular = d.objects.back().tags;
    for (cad::Tag& t : singular)
        if (t.code == 40)
            t = cad::Tag(40, 0.0);
    EXPECT_TRUE(cadrender::SpatialFilterBoundary(singular).empty()); // clips nothing
}

} // namespace
