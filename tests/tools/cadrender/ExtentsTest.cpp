// What a page is fitted to: the drawing, not what is out of all proportion with it.
#include "RenderFixture.h"
#include <cad/ReadDrawing.h>
#include <cadrender/Extents.h>
#include <gtest/gtest.h>
#include <filesystem>

using namespace rendertest;
using cadrender::Box;

namespace {

Box MakeBox(double x0, double y0, double x1, double y1)
{
    Box b;
    b.Add({x0, y0});
    b.Add({x1, y1});
    return b;
}

// `count` boxes of 10 x 10 spread over 0..100.
std::vector<Box> Drawing(int count)
{
    std::vector<Box> v;
    for (int i = 0; i < count; ++i) v.push_back(MakeBox(i % 10 * 9, i / 10 % 10 * 9, i % 10 * 9 + 10, i / 10 % 10 * 9 + 10));
    return v;
}

struct FitCase {
    const char* name;
    int count;                 // entities of the drawing proper
    std::vector<Box> extra;    // added to them
    Box savedView;
    bool wantDrawingOnly;      // else: everything
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, LeavesOutOnlyAFewEntitiesOutOfAllProportion)
{
    const FitCase& c = GetParam();
    std::vector<Box> boxes = Drawing(c.count);
    Box all;
    for (const Box& b : boxes) all.Merge(b);
    const Box drawing = all;
    for (const Box& b : c.extra) {
        boxes.push_back(b);
        all.Merge(b);
    }
    boxes.push_back(Box{}); // an entity that drew nothing
    Box got = cadrender::FitExtents(boxes, c.savedView);
    const Box& want = c.wantDrawingOnly ? drawing : all;
    EXPECT_DOUBLE_EQ(got.minX, want.minX);
    EXPECT_DOUBLE_EQ(got.minY, want.minY);
    EXPECT_DOUBLE_EQ(got.maxX, want.maxX);
    EXPECT_DOUBLE_EQ(got.maxY, want.maxY);
}

INSTANTIATE_TEST_SUITE_P(Extents, Fit, ::testing::Values(
    FitCase{"HugeReference", 90, {MakeBox(-2.6e6, -1.6e6, 0.8e6, 1.1e6)}, {}, true},
    FitCase{"StrayPoint", 20, {MakeBox(1e6, 1e6, 1e6, 1e6)}, {}, true},
    FitCase{"TwoStraysOnOppositeSides", 40, {MakeBox(-1e5, 0, -1e5, 0), MakeBox(0, 1e5, 0, 1e5)}, {}, true},
    FitCase{"StrayInAFewEntitiesIsTheDrawing", 18, {MakeBox(1e6, 1e6, 1e6, 1e6)}, {}, false},
    FitCase{"LargeButInProportion", 90, {MakeBox(-1000, -1000, 1000, 1000)}, {}, false},
    FitCase{"ManyFarEntitiesAreTheDrawing", 40, {MakeBox(1e6, 0, 1e6, 0), MakeBox(1e6, 10, 1e6, 10),
                                                 MakeBox(1e6, 20, 1e6, 20)}, {}, false},
    FitCase{"SavedViewFramesTheWholeOfIt", 90, {MakeBox(1e6, 1e6, 1e6, 1e6)}, MakeBox(-1e5, -1e5, 1.1e6, 1.1e6), false},
    FitCase{"SavedViewOnTheDrawing", 90, {MakeBox(1e6, 1e6, 1e6, 1e6)}, MakeBox(-10, -10, 110, 110), true}),
    [](const auto& info) { return std::string(info.param.name); });

cad::GenericRecord ActiveView(std::vector<cad::Tag> groups)
{
    cad::GenericRecord r;
    r.name = "*ACTIVE";
    r.extra = std::move(groups);
    return r;
}

TEST(SavedView, PlanViewWindowFromCentreTargetHeightAndAspect)
{
    cad::Drawing d = NewDrawing();
    EXPECT_FALSE(cadrender::SavedViewWindow(d).Valid());
    d.tables.vports.records.push_back(
        ActiveView({{12, "10"}, {22, "20"}, {16, "0"}, {26, "0"}, {36, "1"}, {17, "100"}, {27, "0"}, {40, "50"}, {41, "2"}}));
    Box b = cadrender::SavedViewWindow(d);
    EXPECT_DOUBLE_EQ(b.minX, 60);
    EXPECT_DOUBLE_EQ(b.maxX, 160);
    EXPECT_DOUBLE_EQ(b.minY, -5);
    EXPECT_DOUBLE_EQ(b.maxY, 45);
    // Looking from the side or twisted: no plan-view window.
    d.tables.vports.records = {ActiveView({{16, "1"}, {26, "0"}, {36, "1"}, {40, "50"}, {41, "2"}})};
    EXPECT_FALSE(cadrender::SavedViewWindow(d).Valid());
    d.tables.vports.records = {ActiveView({{40, "50"}, {41, "2"}, {51, "30"}})};
    EXPECT_FALSE(cadrender::SavedViewWindow(d).Valid());
}

TEST(SceneExtents, AHugeReferenceStaysDrawnButOutOfTheFit)
{
    cad::Drawing d = NewDrawing();
    AddBlock(d, "B", {LineEntity({0, 0}, {1, 1})});
    for (int i = 0; i < 60; ++i) d.ModelSpace().entities.push_back(LineEntity({i * 1.0, 0}, {i + 1.0, 10}));
    d.ModelSpace().entities.push_back(InsertEntity("B", {5000, 5000, 0}, 0, {3000, -2000, 1}));
    Recorded r = Render(d);
    EXPECT_EQ(r.strokes.size(), 61u);
    EXPECT_DOUBLE_EQ(r.extents.minX, 0);
    EXPECT_DOUBLE_EQ(r.extents.maxX, 60);
    EXPECT_DOUBLE_EQ(r.extents.minY, 0);
    EXPECT_DOUBLE_EQ(r.extents.maxY, 10);
}

// The corpus drawing saved in every version holds a block inserted at scale
// 3256 x -1843 at the origin: its extents are 3.5M units across, while the drawing
// (and the view it was saved with) spans about 14000 x 15600. Its R12 save turned
// the ray and the construction line into lines 1.4M units long, and tables and
// texts into references of their own.
TEST(SceneExtents, CorpusDrawingWithAHugeReferenceFitsTheDrawing)
{
    const std::string corpus = QUILLON_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "corpus folder absent: " << corpus;
    struct Want { const char* file; double minX, minY, maxX, maxY; };
    // What ezdxf measures for every entity but the huge ones, with the edges of the solids
    // and regions (which it does not measure; the R12 save holds them as lines).
    const Want wants[] = {{"/dxf/example_2000.dxf", -6836, -3065, 11212, 14169},
                          {"/dwg/example_2018.dwg", -6836, -3065, 11212, 14169},
                          {"/dxf/example_r12.dxf", -6836, -3065, 11212, 14169}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.file);
        cad::Drawing d;
        cad::Status s = cad::ReadDrawingFile(corpus + w.file, d);
        if (!s.ok && std::string(w.file).ends_with(".dwg") && !cad::HaveDwgReader()) continue;
        ASSERT_TRUE(s.ok) << s.message;
        Box e = Render(d).extents;
        const double tol = 800; // 5% of the drawing: texts are measured by another measurer
        EXPECT_NEAR(e.minX, w.minX, tol);
        EXPECT_NEAR(e.minY, w.minY, tol);
        EXPECT_NEAR(e.maxX, w.maxX, tol);
        EXPECT_NEAR(e.maxY, w.maxY, tol);
    }
}

} // namespace
