// Fitting onto a page and the cairo back end's PDF.
#include "RenderFixture.h"
#include "RenderTestSupport.h"
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <gtest/gtest.h>

using namespace rendertest;
using cadrender::Vec2;

namespace {

TEST(FitToPage, CentresWithTheMarginAndFlipsY)
{
    cadrender::Box b;
    b.Add(Vec2{0, 0});
    b.Add(Vec2{100, 50});
    cadrender::Affine2 m = cadrender::FitToPage(b, 800, 600, 24);
    double s = 752.0 / 100;
    Vec2 lo = m.Apply({0, 0}), hi = m.Apply({100, 50});
    EXPECT_NEAR(lo.x, 24, 1e-9);
    EXPECT_NEAR(hi.x, 776, 1e-9);
    EXPECT_NEAR(lo.y, 300 + 25 * s, 1e-9); // y grows downwards on the page
    EXPECT_NEAR(hi.y, 300 - 25 * s, 1e-9);
}

TEST(Affine2, InverseUndoesTheMapAndSingularMapsGiveIdentity)
{
    cadrender::Affine2 m{2, 1, -3, 4, 5, -6};
    for (Vec2 p : {Vec2{0, 0}, Vec2{1, 2}, Vec2{-7, 3.5}}) {
        Vec2 back = m.Inverse().Apply(m.Apply(p));
        EXPECT_NEAR(back.x, p.x, 1e-12);
        EXPECT_NEAR(back.y, p.y, 1e-12);
    }
    EXPECT_EQ((cadrender::Affine2{1, 2, 2, 4, 0, 0}).Inverse(), cadrender::Affine2{});
}

TEST(FitToPage, DegenerateExtentsStayFinite)
{
    cadrender::Box point;
    point.Add(Vec2{5, 5});
    cadrender::Affine2 m = cadrender::FitToPage(point, 800, 600, 24);
    EXPECT_NEAR(m.Apply({5, 5}).x, 400, 1e-9);
    cadrender::Box vertical;
    vertical.Add(Vec2{5, 0});
    vertical.Add(Vec2{5, 10});
    EXPECT_NEAR(cadrender::FitToPage(vertical, 800, 600, 24).Scale(), 55.2, 1e-9);
}

TEST(PangoMeasurer, WiderTextMeasuresWiderAndCjkHasWidth)
{
    cadrender::PangoMeasurer m;
    cadrender::Font f{"DejaVu Sans,Noto Sans CJK SC"};
    double one = m.Advance("M", f), four = m.Advance("MMMM", f);
    EXPECT_GT(one, 0.5);
    EXPECT_NEAR(four, 4 * one, 0.05);
    EXPECT_GT(m.Advance("\xE5\x9B\xBE\xE7\xBA\xB8", f), 2.0);
}

TEST(WritePdf, OnePageOfTheAskedSize)
{
    cad::Drawing d = NewDrawing();
    d.ModelSpace().entities.push_back(LineEntity({0, 0}, {10, 5}));
    cadrender::PangoMeasurer m;
    cadrender::Scene s = cadrender::RenderModelSpace(d, m, {});
    TempDir dir;
    ASSERT_TRUE(cadrender::WritePdf(s, dir / "a.pdf", {1280, 728}, {}));
    std::string info = CommandOutput("pdfinfo " + Quote(dir / "a.pdf"));
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("1280 x 728 pts"), std::string::npos) << info;
    EXPECT_FALSE(cadrender::WritePdf(s, dir / "no/such/folder/a.pdf", {800, 600}, {}));
}

// A letter many pages tall (a text in a reference scaled thousands of times)
// crossing the page: the font engine cannot set glyphs that size, and its
// failure used to cost the whole PDF. It is filled as an outline instead.
TEST(WritePdf, TextFarLargerThanThePageIsDrawnAsOutline)
{
    cadrender::Scene s;
    cadrender::TextRun run;
    run.utf8 = "l";
    run.font.family = "DejaVu Sans";
    run.advance = 0.4;
    // 50000 units tall from (-10000, -20000): the stem of the l covers the page.
    run.toDrawing = {50000, 0, 0, 50000, -10000, -20000};
    s.items.DrawText(run);
    s.extents.Add({0, 0});
    s.extents.Add({100, 100});
    TempDir dir;
    cad::Status st = cadrender::WritePdf(s, dir / "a.pdf", {2000, 2000}, {});
    ASSERT_TRUE(st) << st.message;
    Raster r = RasterizePdf(dir / "a.pdf", 10);
    long ink = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) ink += r.At(x, y)[0] < 128;
    EXPECT_GT(ink, r.width * r.height / 2) << "the part of the letter on the page is drawn";
}

} // namespace
