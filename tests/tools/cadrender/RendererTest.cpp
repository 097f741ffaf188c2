// Block references, arrays, attributes, dimensions, hatches and unbounded lines.
#include "RenderFixture.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace rendertest;
using cadrender::Vec2;

namespace {

void ExpectPoint(Vec2 got, Vec2 want, const char* what = "")
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

TEST(Insert, NestedReferencesComposeBaseRotationAndScale)
{
    cad::Drawing d = NewDrawing();
    AddBlock(d, "Inner", {LineEntity({0, 0}, {1, 0})});
    AddBlock(d, "Outer", {InsertEntity("Inner", {5, 0, 0}, 0, {2, 2, 1})});
    d.FindBlock("Outer")->base = {5, 0, 0};
    d.ModelSpace().entities.push_back(InsertEntity("Outer", {10, 5, 0}, 90, {1, 3, 1}));
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 1u);
    // Inner line (0,0)-(1,0) -> x2 at (5,0) -> base (5,0) removed -> (0,0)-(2,0)
    // -> scale (1,3) -> rotate 90 -> at (10,5): (10,5)-(10,7)
    ExpectPoint(r.strokes[0].path.Points()[0], {10, 5});
    ExpectPoint(r.strokes[0].path.Points()[1], {10, 7});
}

TEST(Insert, MinsertArrayFollowsTheRotatedGrid)
{
    cad::Drawing d = NewDrawing();
    AddBlock(d, "B", {LineEntity({0, 0}, {1, 0})});
    cad::Entity e = InsertEntity("B", {100, 0, 0}, 90);
    auto& ins = std::get<cad::Insert>(e.data);
    ins.columns = 3;
    ins.rows = 2;
    ins.columnSpacing = 10;
    ins.rowSpacing = 20;
    d.ModelSpace().entities.push_back(e);
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 6u);
    std::vector<std::pair<long, long>> starts;
    for (const auto& s : r.strokes) starts.push_back({std::lround(s.path.Points()[0].x), std::lround(s.path.Points()[0].y)});
    // columns run along the rotated x axis (world +y), rows along the rotated y axis (world -x)
    std::vector<std::pair<long, long>> want{{100, 0}, {100, 10}, {100, 20}, {80, 0}, {80, 10}, {80, 20}};
    EXPECT_EQ(starts, want);
}

TEST(Insert, BlockThatReferencesItselfEnds)
{
    cad::Drawing d = NewDrawing();
    AddBlock(d, "Loop", {LineEntity({0, 0}, {1, 0}), InsertEntity("Loop", {1, 0, 0})});
    d.ModelSpace().entities.push_back(InsertEntity("Loop", {0, 0, 0}));
    d.ModelSpace().entities.push_back(InsertEntity("Missing", {0, 0, 0}));
    Recorded r = Render(d);
    EXPECT_EQ(r.strokes.size(), 1u);
}

TEST(Attributes, VisibleAttribsShowAndDefinitionsOnlyWhereTheyShould)
{
    cad::Drawing d = NewDrawing();
    cad::AttDef variable;
    variable.tag = "TAG";
    variable.value = "default";
    cad::AttDef constant = variable;
    constant.attFlags = 2;
    constant.value = "fixed";
    AddBlock(d, "B", {MakeEntity(variable), MakeEntity(constant)});
    cad::Entity ins = InsertEntity("B", {0, 0, 0});
    cad::Attrib shown;
    shown.value = "shown";
    cad::Attrib hidden;
    hidden.value = "hidden";
    hidden.attFlags = 1;
    std::get<cad::Insert>(ins.data).attribs = {MakeEntity(shown), MakeEntity(hidden)};
    d.ModelSpace().entities.push_back(ins);
    d.ModelSpace().entities.push_back(MakeEntity(variable)); // model space: shows its tag
    Recorded r = Render(d);
    std::vector<std::string> texts;
    for (const auto& t : r.texts) texts.push_back(t.utf8);
    EXPECT_EQ(texts, (std::vector<std::string>{"fixed", "shown", "TAG"}));
}

TEST(Dimension, DrawsItsBlockInDrawingCoordinatesInItsColour)
{
    cad::Drawing d = NewDrawing();
    cad::Entity inner = LineEntity({3, 4}, {5, 4});
    inner.color = cad::Color::Index(cad::Color::ByBlock);
    AddBlock(d, "*D1", {inner});
    cad::Dimension dim;
    dim.blockName = "*D1";
    dim.insert = {100, 100, 0}; // not a placement: the block is already in place
    cad::Entity e = MakeEntity(dim);
    e.color = cad::Color::Index(1);
    d.ModelSpace().entities.push_back(e);
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 1u);
    ExpectPoint(r.strokes[0].path.Points()[0], {3, 4});
    EXPECT_EQ(r.strokes[0].stroke.color, (cadrender::Rgb{1, 0, 0}));
}

cad::HatchPath Square(double x0, double y0, double size)
{
    cad::HatchPath p;
    p.flags = 2;
    p.polyline = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    return p;
}

TEST(Hatch, SolidFillKeepsHolesAsSubPaths)
{
    cad::Drawing d = NewDrawing();
    cad::Hatch h;
    h.paths = {Square(0, 0, 10), Square(3, 3, 4)};
    d.ModelSpace().entities.push_back(MakeEntity(h));
    Recorded r = Render(d);
    ASSERT_EQ(r.fills.size(), 1u);
    int moves = 0;
    for (auto op : r.fills[0].path.Ops()) moves += op == cadrender::Path::Op::Move;
    EXPECT_EQ(moves, 2);
}

TEST(Hatch, PatternLinesStayInsideTheBoundaryAndSkipTheHole)
{
    cad::Drawing d = NewDrawing();
    cad::Hatch h;
    h.solid = false;
    h.pattern = "ANSI31";
    h.paths = {Square(0, 0, 10), Square(3, 3, 4)};
    cad::HatchPatternLine pl;
    pl.angle = 45;
    pl.offset = {-std::sqrt(0.5), std::sqrt(0.5), 0}; // one unit apart
    h.patternLines = {pl};
    d.ModelSpace().entities.push_back(MakeEntity(h));
    Recorded r = Render(d);
    std::vector<Vec2> pts;
    for (const auto& s : r.strokes) {
        ASSERT_EQ(s.path.Points().size(), 2u);
        pts.insert(pts.end(), s.path.Points().begin(), s.path.Points().end());
    }
    ASSERT_GT(pts.size(), 20u);
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        for (Vec2 p : {pts[i], pts[i + 1]}) {
            EXPECT_GE(p.x, -1e-9); EXPECT_LE(p.x, 10 + 1e-9);
            EXPECT_GE(p.y, -1e-9); EXPECT_LE(p.y, 10 + 1e-9);
        }
        // no segment's middle lies inside the hole
        Vec2 m = (pts[i] + pts[i + 1]) * 0.5;
        EXPECT_FALSE(m.x > 3 + 1e-6 && m.x < 7 - 1e-6 && m.y > 3 + 1e-6 && m.y < 7 - 1e-6) << m.x << "," << m.y;
    }
    // 45-degree lines one unit apart across a 10 x 10 square (14.1 wide that way):
    // 14, and a few more where the hole splits them
    EXPECT_GE(pts.size() / 2, 16u);
    EXPECT_LE(pts.size() / 2, 24u);
}

TEST(Hatch, PatternTooDenseToDrawBecomesAFill)
{
    cad::Drawing d = NewDrawing();
    cad::Hatch h;
    h.solid = false;
    h.paths = {Square(0, 0, 10)};
    cad::HatchPatternLine pl;
    pl.offset = {0, 1e-5, 0};
    h.patternLines = {pl};
    d.ModelSpace().entities.push_back(MakeEntity(h));
    Recorded r = Render(d);
    EXPECT_EQ(r.strokes.size(), 0u);
    EXPECT_EQ(r.fills.size(), 1u);
}

struct LeaderCase {
    const char* name;
    int pathType;
    bool curved;
};
class LeaderPath : public ::testing::TestWithParam<LeaderCase> {};

TEST_P(LeaderPath, RunsThroughItsVerticesWithTheArrowAlongTheFirst)
{
    cad::Drawing d = NewDrawing();
    cad::Leader l;
    l.vertices = {{0, 0, 0}, {10, 10, 0}, {20, 10, 0}};
    l.pathType = GetParam().pathType;
    d.ModelSpace().entities.push_back(MakeEntity(l));
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 1u);
    std::vector<Vec2> pts = Points(r.strokes[0].path);
    EXPECT_EQ(pts.size() > 3, GetParam().curved) << pts.size();
    ExpectPoint(pts.front(), {0, 0});
    ExpectPoint(pts.back(), {20, 10});
    bool throughMiddle = false;
    for (Vec2 p : pts) throughMiddle |= std::hypot(p.x - 10, p.y - 10) < 1e-9;
    EXPECT_TRUE(throughMiddle);
    // Arrowhead ($DIMASZ 0.18) at the first vertex, pointing back along (1, 1).
    ASSERT_EQ(r.fills.size(), 1u);
    std::vector<Vec2> head = Points(r.fills[0].path);
    ASSERT_GE(head.size(), 3u);
    ExpectPoint(head[0], {0, 0});
    Vec2 base = (head[1] + head[2]) * 0.5;
    EXPECT_NEAR(base.x, 0.18 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(base.y, 0.18 / std::sqrt(2.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Leader, LeaderPath, ::testing::Values(LeaderCase{"Straight", 0, false},
                                                              LeaderCase{"Spline", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A multileader's text with its frame on (292) gets a rectangle at the landing
// gap (145) around the laid-out text; without it, none.
TEST(MultiLeader, TextFrameSurroundsTheTextAtTheLandingGap)
{
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed);
        cad::Drawing d = NewDrawing();
        cad::UnknownEntity u{"MULTILEADER", {{300, "CONTEXT_DATA{"}, {41, "2"}, {145, "1"}, {304, "ABCDE"},
                                             {12, "10"}, {22, "20"}, {32, "0"}, {171, "1"}, {301, "}"},
                                             {292, framed ? "1" : "0"}}};
        d.ModelSpace().entities.push_back(MakeEntity(u));
        Recorded r = Render(d);
        ASSERT_EQ(r.texts.size(), 1u);
        ASSERT_EQ(r.strokes.size(), framed ? 1u : 0u);
        if (!framed) continue;
        cadrender::Box frame = r.strokes[0].path.Bounds();
        // Top-left attachment at (10, 20); 5 letters of 0.6 x 2 wide, 2 tall; gap 1.
        EXPECT_NEAR(frame.minX, 9, 1e-9);
        EXPECT_NEAR(frame.maxX, 17, 1e-9);
        EXPECT_NEAR(frame.maxY, 21, 1e-9);
        EXPECT_NEAR(frame.minY, 17, 1e-9);
    }
}

TEST(Unbounded, RaysAndConstructionLinesAreClippedToTheExtents)
{
    cad::Drawing d = NewDrawing();
    d.ModelSpace().entities.push_back(LineEntity({0, 0}, {10, 10}));
    d.ModelSpace().entities.push_back(MakeEntity(cad::XLine{{5, 5, 0}, {1, 0, 0}}));
    d.ModelSpace().entities.push_back(MakeEntity(cad::Ray{{5, 2, 0}, {0, -3, 0}}));
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 3u);
    ExpectPoint(r.strokes[1].path.Points()[0], {0, 5});
    ExpectPoint(r.strokes[1].path.Points()[1], {10, 5});
    ExpectPoint(r.strokes[2].path.Points()[0], {5, 2});
    ExpectPoint(r.strokes[2].path.Points()[1], {5, 0});
    EXPECT_DOUBLE_EQ(r.extents.minX, 0);
    EXPECT_DOUBLE_EQ(r.extents.maxY, 10);
}

TEST(Robustness, DamagedValuesDrawNothingOddAndNeverThrow)
{
    cad::Drawing d = NewDrawing();
    auto& ms = d.ModelSpace().entities;
    ms.push_back(MakeEntity(cad::Circle{{0, 0, 0}, -1}));
    ms.push_back(MakeEntity(cad::Circle{{0, 0, 0}, NAN}));
    cad::Spline s;
    s.degree = 3;
    s.controlPoints = {{0, 0, 0}, {1, 1, 0}};
    s.knots = {0, 1};
    ms.push_back(MakeEntity(s));
    cad::Text t;
    t.value = "x";
    t.height = 0;
    t.widthFactor = -5;
    ms.push_back(MakeEntity(t));
    cad::Entity big = InsertEntity("B", {0, 0, 0});
    std::get<cad::Insert>(big.data).columns = 1 << 30;
    std::get<cad::Insert>(big.data).rows = 1 << 30;
    AddBlock(d, "B", {LineEntity({0, 0}, {1, 0})});
    d.ModelSpace().entities.push_back(big);
    Recorded r;
    ASSERT_NO_THROW(r = Render(d));
    for (const auto& st : r.strokes)
        for (Vec2 p : st.path.Points()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(r.extents.Valid());
}

} // namespace

// A table is drawn through its block: along its direction (11) when it has one,
// else at the rotation and scale of its block-reference part (50, 41-43), which is
// what drawings read from newer DWG files carry.
TEST(Table, DrawnThroughItsBlockAlongItsDirectionOrRotation)
{
    struct Case {
        const char* name;
        std::vector<cad::Tag> placement;
        Vec2 end;  // where the block's unit line ends
    };
    const Case cases[] = {
        {"direction", {{10, "5"}, {20, "0"}, {11, "0"}, {21, "1"}}, {5, 1}},
        {"rotation and scale", {{10, "5"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "90"}}, {5, 2}},
        {"neither", {{10, "5"}, {20, "0"}}, {6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cad::Drawing d = NewDrawing();
        AddBlock(d, "*T1", {LineEntity({0, 0}, {1, 0})});
        std::vector<cad::Tag> tags{{100, "AcDbBlockReference"}, {2, "*T1"}};
        tags.insert(tags.end(), c.placement.begin(), c.placement.end());
        d.ModelSpace().entities.push_back(MakeEntity(cad::UnknownEntity{"ACAD_TABLE", tags}));
        Recorded r = Render(d);
        ASSERT_EQ(r.strokes.size(), 1u);
        ExpectPoint(r.strokes[0].path.Points()[0], {5, 0});
        ExpectPoint(r.strokes[0].path.Points()[1], c.end);
    }
}
