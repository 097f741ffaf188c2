// Curves: arcs, bulges, ellipses, splines, object coordinate systems, extents.
#include "RenderFixture.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace rendertest;
using cadrender::Vec2;

namespace {

// Points along a path's cubic pieces (exact points of the curve).
std::vector<Vec2> CurvePoints(const cadrender::Path& p, int perPiece = 8)
{
    std::vector<Vec2> out;
    const auto& pts = p.Points();
    size_t k = 0;
    Vec2 cur;
    for (auto op : p.Ops()) {
        if (op == cadrender::Path::Op::Move || op == cadrender::Path::Op::Line) { cur = pts[k++]; out.push_back(cur); }
        else if (op == cadrender::Path::Op::Curve) {
            Vec2 a = pts[k], b = pts[k + 1], c = pts[k + 2];
            k += 3;
            for (int i = 1; i <= perPiece; ++i) {
                double t = double(i) / perPiece, u = 1 - t;
                out.push_back(cur * (u * u * u) + a * (3 * u * u * t) + b * (3 * u * t * t) + c * (t * t * t));
            }
            cur = c;
        }
    }
    return out;
}

TEST(Curves, CircleExtentsAreExact)
{
    cad::Drawing d = NewDrawing();
    d.ModelSpace().entities.push_back(MakeEntity(cad::Circle{{1, 1, 0}, 2}));
    Recorded r = Render(d);
    EXPECT_DOUBLE_EQ(r.extents.minX, -1);
    EXPECT_DOUBLE_EQ(r.extents.minY, -1);
    EXPECT_DOUBLE_EQ(r.extents.maxX, 3);
    EXPECT_DOUBLE_EQ(r.extents.maxY, 3);
    for (Vec2 p : CurvePoints(r.strokes[0].path)) EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), 2, 2e-3);
}

TEST(Curves, ArcInAMirroredObjectCoordinateSystem)
{
    // Extrusion (0,0,-1) mirrors x: an arc 0..90 degrees about (5,0) runs from (-6,0) to (-5,1).
    cad::Drawing d = NewDrawing();
    cad::Entity e = MakeEntity(cad::Arc{{5, 0, 0}, 1, 0, 90});
    e.extrusion = {0, 0, -1};
    d.ModelSpace().entities.push_back(e);
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 1u);
    auto pts = CurvePoints(r.strokes[0].path);
    EXPECT_NEAR(pts.front().x, -6, 1e-9);
    EXPECT_NEAR(pts.front().y, 0, 1e-9);
    EXPECT_NEAR(pts.back().x, -5, 1e-9);
    EXPECT_NEAR(pts.back().y, 1, 1e-9);
}

TEST(Curves, BulgeOfOneIsAHalfCircleToTheRight)
{
    cad::Drawing d = NewDrawing();
    cad::LwPolyline pl;
    pl.vertices = {{0, 0, 0, 0, 1}, {2, 0, 0, 0, 0}};
    d.ModelSpace().entities.push_back(MakeEntity(pl));
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 1u);
    for (Vec2 p : CurvePoints(r.strokes[0].path)) {
        EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1, 2e-3);
        EXPECT_LE(p.y, 1e-9); // counter-clockwise from (0,0) to (2,0) passes below
    }
    EXPECT_NEAR(r.extents.minY, -1, 1e-9);
}

TEST(Curves, TwoVertexClosedPolylineWithBulgesIsAFullRing)
{
    cad::Drawing d = NewDrawing();
    cad::LwPolyline donut;
    donut.flags = 1;
    donut.vertices = {{0, 0, 0, 0, 1}, {4, 0, 0, 0, 1}};
    d.ModelSpace().entities.push_back(MakeEntity(donut));
    Recorded r = Render(d);
    EXPECT_NEAR(r.extents.minY, -2, 1e-9);
    EXPECT_NEAR(r.extents.maxY, 2, 1e-9);
}

TEST(Curves, WidePolylinesCarryTheirWidthInDrawingUnits)
{
    cad::Drawing d = NewDrawing();
    cad::LwPolyline constant;
    constant.vertices = {{0, 0}, {10, 0}};
    constant.constantWidth = 2;
    cad::LwPolyline tapered;
    tapered.vertices = {{0, 5, 0, 2, 0}, {10, 5, 0, 0, 0}};
    d.ModelSpace().entities = {MakeEntity(constant), MakeEntity(tapered)};
    d.ModelSpace().entities.push_back(InsertEntity("B", {0, 20, 0}, 0, {3, 3, 1}));
    AddBlock(d, "B", {MakeEntity(constant)});
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 2u);
    EXPECT_TRUE(r.strokes[0].stroke.widthInDrawingUnits);
    EXPECT_DOUBLE_EQ(r.strokes[0].stroke.width, 2);
    EXPECT_NEAR(r.strokes[1].stroke.width, 6, 1e-9);
    ASSERT_EQ(r.fills.size(), 1u); // the taper is a filled band
    cadrender::Box band = r.fills[0].path.Bounds();
    EXPECT_NEAR(band.minY, 4, 1e-9);
    EXPECT_NEAR(band.maxY, 6, 1e-9);
}

TEST(Curves, EllipseArcFollowsItsAxes)
{
    cad::Drawing d = NewDrawing();
    cad::Ellipse el;
    el.center = {10, 0, 0};
    el.majorAxis = {0, 4, 0};  // major axis along y
    el.ratio = 0.5;
    el.startParam = 0;
    el.endParam = M_PI;
    d.ModelSpace().entities.push_back(MakeEntity(el));
    Recorded r = Render(d);
    auto pts = CurvePoints(r.strokes[0].path);
    EXPECT_NEAR(pts.front().x, 10, 1e-9);
    EXPECT_NEAR(pts.front().y, 4, 1e-9);
    EXPECT_NEAR(pts.back().y, -4, 1e-9);
    for (Vec2 p : pts) {
        double u = (p.y) / 4, v = (p.x - 10) / 2;
        EXPECT_NEAR(u * u + v * v, 1, 5e-3);
        EXPECT_LE(p.x, 10 + 1e-9); // minor axis = z x major = -x side
    }
}

TEST(Curves, RationalSplineQuarterCircle)
{
    cad::Drawing d = NewDrawing();
    cad::Spline s;
    s.degree = 2;
    s.flags = 4;
    s.controlPoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    s.weights = {1, std::sqrt(0.5), 1};
    s.knots = {0, 0, 0, 1, 1, 1};
    d.ModelSpace().entities.push_back(MakeEntity(s));
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 1u);
    const auto& pts = r.strokes[0].path.Points();
    ASSERT_GT(pts.size(), 8u);
    for (Vec2 p : pts) EXPECT_NEAR(std::hypot(p.x, p.y), 1, 1e-9);
    EXPECT_NEAR(pts.front().x, 1, 1e-9);
    EXPECT_NEAR(pts.back().y, 1, 1e-6);
}

TEST(Curves, SolidCornersAreFilledInTheirZigzagOrder)
{
    cad::Drawing d = NewDrawing();
    cad::Solid s;
    s.corners = {cad::Vec3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    d.ModelSpace().entities.push_back(MakeEntity(s));
    Recorded r = Render(d);
    ASSERT_EQ(r.fills.size(), 1u);
    const auto& p = r.fills[0].path.Points();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[2], (Vec2{1, 1})); // 1, 2, 4, 3: a square, not a bow tie
}

} // namespace

namespace {

struct MarkerCase { int pdmode; double pdsize; size_t strokes; double halfWidth; };
class PointMarkers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(PointMarkers, FollowPdmodeAndPdsize)
{
    const MarkerCase& c = GetParam();
    cad::Drawing d = NewDrawing();
    d.SetHeader("$PDMODE", {cad::Tag(70, c.pdmode)});
    d.SetHeader("$PDSIZE", {cad::Tag(40, c.pdsize)});
    d.ModelSpace().entities.push_back(LineEntity({0, 0}, {0, 100}));
    d.ModelSpace().entities.push_back(MakeEntity(cad::Point{{50, 50, 0}}));
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), c.strokes + 1);
    cadrender::Box marker;
    for (size_t i = 1; i < r.strokes.size(); ++i) marker.Merge(r.strokes[i].path.Bounds());
    EXPECT_NEAR(marker.maxX - 50, c.halfWidth, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Points, PointMarkers, ::testing::Values(
    MarkerCase{0, 0, 1, 0},          // a dot
    MarkerCase{2, 4, 2, 2},          // plus, absolute size
    MarkerCase{34, 0.1, 3, 0.05},    // plus and circle
    MarkerCase{3, 0, 2, 2.5},        // cross, 5% of the height 100
    MarkerCase{65, -10, 1, 5}));     // square only, 10% of the height

} // namespace
